// Input methods on the caret the editor holds: what they are told of the
// caret and the text around it, and the text they commit.
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/inserted_length.h"
#include "editor/long_paragraph_keys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <algorithm>

// The caret's rectangle at `position` as the text control gives it to an
// input method: in the document's coordinates less the scrolled distance.
QRectF RichEditWidget::caretOnScreen(int position) const
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return editorLayout()->caretRect(position).translated(-scrolled);
}

QVariant RichEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const { return inputMethodQuery(query, {}); }

QVariant RichEditWidget::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    if (!caretInPieces())
        return QTextEdit::inputMethodQuery(query, argument);
    const QTextCursor cursor = textCursor();
    switch (query) {
    case Qt::ImCursorRectangle: return caretOnScreen(cursor.position());
    case Qt::ImAnchorRectangle: return caretOnScreen(cursor.anchor());
    // Only a selection that fits the window around the caret: the query
    // comes at each move, and a long selection's text would be copied each
    // time.
    case Qt::ImCurrentSelection:
        return cursor.selectionEnd() - cursor.selectionStart() <= 2 * long_paragraph::kWindowReach
                   ? cursor.selectedText()
                   : QString();
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: break;
    default: return QTextEdit::inputMethodQuery(query, argument);
    }
    const long_paragraph::TextWindow window = long_paragraph::windowAround(*document(), cursor.position());
    const int caret = cursor.position() - window.start;
    switch (query) {
    case Qt::ImCursorPosition: return caret;
    case Qt::ImAnchorPosition: return std::clamp<int>(cursor.anchor() - window.start, 0, int(window.text.size()));
    case Qt::ImTextBeforeCursor: return window.text.left(caret);
    case Qt::ImTextAfterCursor: return window.text.mid(caret);
    default: return window.text;
    }
}

// Text an input method commits with nothing composed goes in as typed text
// does; composing is Qt's control's.
//
// A read-only editor takes nothing from an input method. Qt turns input
// methods off for it, but its control, sent an event all the same, would
// insert the text committed.
void RichEditWidget::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    DocumentLoader::finish(*document());
    const QString &commit = event->commitString();
    if (!commit.isEmpty() && room() < insertedLength(commit)) {
        QApplication::beep();
        event->accept();
        return;
    }
    const bool plain_commit = event->preeditString().isEmpty() && event->attributes().isEmpty()
                              && event->replacementLength() == 0 && !commit.isEmpty();
    if (plain_commit && caretInPieces()) {
        editInPieces([&](QTextCursor &cursor) { cursor.insertText(commit); });
        event->accept();
        return;
    }
    leaveToQt([&] { QTextEdit::inputMethodEvent(event); });
}
