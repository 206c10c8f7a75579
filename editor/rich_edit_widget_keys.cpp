// The keys: moves and edits in paragraphs laid out in pieces, the
// clipboard's and undo's keys on the held caret, the text limit, and the
// keys that may act on a document still loading (the simple edits among
// them in rich_edit_widget_loading.cpp).
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/inserted_length.h"
#include "editor/long_paragraph_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <memory>
#include <utility>

namespace {

// A modifier pressed on its own, which changes nothing in the text.
bool onlyModifier(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return true;
    default: return false;
    }
}

// Keys that only move the caret or the selection, with or without Shift
// (by characters, words, lines, pages, to a line's ends and to the start),
// and the modifier keys pressed on their own: these may act on a document
// that is still loading, as within the text already in it they give what
// they would give on all of it.
bool movesWithinText(const QKeyEvent &event)
{
    if (onlyModifier(event))
        return true;
    const Qt::KeyboardModifiers held = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home: return held == Qt::NoModifier || held == Qt::ControlModifier;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End: return held == Qt::NoModifier;
    default: return false;
    }
}

// Ctrl+End, with Shift or without: a move to where a loading document has
// not got yet.
bool jumpsToEnd(const QKeyEvent &event)
{
    return event.key() == Qt::Key_End
           && (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier;
}

} // namespace

void RichEditWidget::keyPressEvent(QKeyEvent *event)
{
    // Taking in the rest of a large file at once would hold the window for
    // seconds: the jump to the end waits for it instead, while the window
    // goes on answering. A key after it comes after the jump, so it takes
    // the rest in and makes the jump first; a click drops the jump.
    if (jumpsToEnd(*event) && DocumentLoader::isLoading(*document())) {
        if (!end_jump_)
            DocumentLoader::whenLoaded(*document(), this, [this] { jumpToEnd(); });
        end_jump_.reset(event->clone());
        event->accept();
        return;
    }
    // Tab and Shift+Tab only move the focus, which Qt has done before the
    // key gets here when the window has another tab stop; the editor being
    // the only one, they do nothing, and leave a loading to go on.
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !modified) {
        event->accept();
        return;
    }
    if (!movesWithinText(*event) || (end_jump_ && !onlyModifier(*event))) {
        if (!end_jump_ && editWhileLoading(*event)) {
            event->accept();
            return;
        }
        DocumentLoader::finish(*document());
    }
    const bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool inserts = line_break || (!typed.isEmpty() && typed.front().isPrint());
    if (inserts && !isReadOnly() && room() < (line_break ? 2 : insertedLength(typed))) {
        QApplication::beep();
        event->accept();
        return;
    }
    if (inserts && !modified && !isReadOnly() && caretInPieces()) {
        const bool paragraph_break = line_break && !(event->modifiers() & Qt::ShiftModifier);
        const QString text = line_break ? QString(QChar::LineSeparator) : typed;
        editInPieces([&](QTextCursor &cursor) { paragraph_break ? cursor.insertBlock() : cursor.insertText(text); });
        event->accept();
        return;
    }
    const bool backspace = event->key() == Qt::Key_Backspace && !modified;
    // A read-only editor ignores the keys that delete, as Qt's control does,
    // without handing it the caret in a long paragraph to do so.
    if (isReadOnly() && caretInPieces() && (backspace || long_paragraph::deletes(*event))) {
        event->ignore();
        return;
    }
    if (backspace && !isReadOnly() && backspaceInPieces()) {
        editInPieces([](QTextCursor &cursor) { cursor.deletePreviousChar(); });
        event->accept();
        return;
    }
    if (keyInPieces(*event)) {
        QTextCursor cursor = textCursor();
        const long_paragraph::Outcome outcome =
            long_paragraph::handle(cursor, *event, *editorLayout(), goal_x_, viewport()->height());
        if (outcome != long_paragraph::Outcome::Ignored) {
            if (outcome == long_paragraph::Outcome::Paged)
                followPage(textCursor(), cursor);
            // After a deletion the caret has moved with the text.
            if (outcome != long_paragraph::Outcome::Edited)
                setTextCursor(cursor);
            if (outcome == long_paragraph::Outcome::Paged)
                offerPrimarySelection();
            settle();
            revealCaret();
            event->accept();
            return;
        }
    }
    goal_x_ = -1;
    if (!held_.isNull() && commandOnHeld(*event)) {
        event->accept();
        return;
    }
    // A modifier pressed on its own changes nothing Qt's control keeps.
    if (onlyModifier(*event))
        return QTextEdit::keyPressEvent(event);
    leaveToQt([&] { QTextEdit::keyPressEvent(event); });
}

// As with Qt's moves by page, the view goes up or down as far as the caret
// does, so that the caret keeps its place in the window.
void RichEditWidget::followPage(const QTextCursor &from, const QTextCursor &to)
{
    EditorLayout &layout = *editorLayout();
    layout.reportSizeNow();
    const qreal moved = layout.caretRect(to.position()).top() - layout.caretRect(from.position()).top();
    QScrollBar &bar = *verticalScrollBar();
    bar.setValue(bar.value() + qRound(moved));
}

void RichEditWidget::jumpToEnd()
{
    if (const std::unique_ptr<QKeyEvent> jump = std::move(end_jump_))
        keyPressEvent(jump.get());
}

// The clipboard's and undo's keys on the caret the editor holds.
bool RichEditWidget::commandOnHeld(const QKeyEvent &event)
{
    const std::pair<QKeySequence::StandardKey, void (RichEditWidget::*)()> commands[] = {
        {QKeySequence::Undo, &RichEditWidget::undo},   {QKeySequence::Redo, &RichEditWidget::redo},
        {QKeySequence::Cut, &RichEditWidget::cut},     {QKeySequence::Copy, &RichEditWidget::copy},
        {QKeySequence::Paste, &RichEditWidget::paste}, {QKeySequence::SelectAll, &RichEditWidget::selectAll},
    };
    for (const auto &[key, command] : commands) {
        if (event.matches(key)) {
            (this->*command)();
            return true;
        }
    }
    return false;
}
