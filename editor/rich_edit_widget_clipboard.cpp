// The clipboard on the editor's caret: cut, copy and paste, what the
// editor takes from the clipboard and from drops, cut short to the text limit.
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/inserted_length.h"
#include "editor/rich_text_clipboard.h"
#include "editor/text_index.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextDocumentFragment>

#include <algorithm>
#include <memory>

void RichEditWidget::cut()
{
    if (isReadOnly() || !textCursor().hasSelection())
        return;
    copy();
    editInPieces([](QTextCursor &cursor) { cursor.removeSelectedText(); });
}

void RichEditWidget::copy()
{
    if (textCursor().hasSelection())
        QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

// A selection made by the mouse or by a move of the editor's own goes to the
// X11 primary selection, as Qt's control hands over the selections it makes.
void RichEditWidget::offerPrimarySelection()
{
    QClipboard &clipboard = *QGuiApplication::clipboard();
    if (textCursor().hasSelection() && clipboard.supportsSelection())
        clipboard.setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

void RichEditWidget::paste()
{
    const QMimeData *source = QGuiApplication::clipboard()->mimeData();
    if (!isReadOnly() && source && canInsertFromMimeData(source))
        insertFromMimeData(source);
}

QMimeData *RichEditWidget::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    return rich_text_clipboard::fromRange(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

// The editor lays out paragraphs of text only, so it takes RTF or plain
// text and nothing else: not HTML, whose tables, lists, images and frames it
// could neither show nor save.
bool RichEditWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(rich_text_clipboard::kRtfType) || source->hasText();
}

// RTF goes first, with its formats, then plain text; pasting and dropping
// both come here. A paste that does not fit beeps and is cut short to what
// fits; nothing already in the editor is removed beyond the selection it
// replaces.
void RichEditWidget::insertFromMimeData(const QMimeData *source)
{
    DocumentLoader::finish(*document());
    if (std::unique_ptr<QTextDocument> pasted = rich_text_clipboard::readRtf(*source, *document()))
        return insertRtf(*pasted);
    if (source->hasText())
        insertPlainText(source->text());
}

void RichEditWidget::insertRtf(QTextDocument &pasted)
{
    const qint64 free = room();
    QTextCursor part(&pasted);
    part.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (TextIndex::textLength(pasted) > free) {
        QApplication::beep();
        int end = TextIndex::documentPosition(pasted, int(std::max<qint64>(free, 0)));
        // A surrogate pair is never split.
        if (end > 0 && pasted.characterAt(end - 1).isHighSurrogate())
            --end;
        part.setPosition(0);
        part.setPosition(end, QTextCursor::KeepAnchor);
    }
    if (part.hasSelection())
        editInPieces([&](QTextCursor &cursor) { cursor.insertFragment(part.selection()); });
}

void RichEditWidget::insertPlainText(const QString &text)
{
    QString fitting;
    insertedLength(text, std::max<qint64>(room(), 0), &fitting);
    if (fitting.size() < text.size())
        QApplication::beep();
    if (!fitting.isEmpty())
        editInPieces([&](QTextCursor &cursor) { cursor.insertText(fitting); });
}

void RichEditWidget::dropEvent(QDropEvent *event)
{
    leaveToQt([&] { QTextEdit::dropEvent(event); });
}
