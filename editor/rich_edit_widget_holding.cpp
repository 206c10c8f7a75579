// Who holds the caret: Qt's text control, or the editor itself while the
// caret or the selection's anchor is in a paragraph laid out in pieces.
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/long_paragraph_keys.h"

#include <QSignalBlocker>

#include <algorithm>
#include <utility>

void RichEditWidget::accessibilityActiveChanged(bool active)
{
    reader_on_ = active;
    settle();
}

// Assistive technology (a screen reader) reads the caret and the selection
// through Qt's accessibility interface for QTextEdit, which knows only the
// control's cursor and tells of the caret's moves only when the control
// makes them: while it is active, Qt's control has the caret everywhere, at
// the cost of Qt's layout of a long paragraph at each move and edit, and the
// editor keeps only showing the caret there from the pieces. (An interface
// of the editor's own would have to match all else that Qt's tells: text by
// words, lines and sentences, its formats, each character's rectangle.)
// While a file loads, the editor keeps the caret all the same: Qt's
// control, holding a cursor in a paragraph that each slice appended to
// lengthens, would lay out all of it again at each slice (half a minute
// and four times the memory for a paragraph of 100 million characters).
bool RichEditWidget::wantsHolding(const QTextCursor &cursor) const
{
    return (!reader_on_ || DocumentLoader::isLoading(*document())) && !cursor.isNull()
           && cursor.document() == document() && (inPieces(cursor.position()) || inPieces(cursor.anchor()));
}

bool RichEditWidget::caretInPieces() const { return !held_.isNull() || inPieces(textCursor().position()); }

QTextCursor RichEditWidget::textCursor() const { return held_.isNull() ? QTextEdit::textCursor() : held_; }

void RichEditWidget::setTextCursor(const QTextCursor &cursor) { placeCaret(cursor, true); }

void RichEditWidget::placeCaret(const QTextCursor &cursor, bool reveal)
{
    if (!wantsHolding(cursor)) {
        const bool was_held = !held_.isNull();
        held_ = QTextCursor();
        QTextEdit::setTextCursor(cursor);
        if (was_held)
            viewport()->update();
        return;
    }
    const QTextCursor before = textCursor();
    const int position = before.position();
    const int anchor = before.anchor();
    parkControl();
    held_ = cursor;
    announce(position, anchor);
    if (reveal)
        revealCaret();
    // Also after the caret went to Qt's control and back where it was.
    followBlink();
}

// Takes the caret from Qt's control wherever it is, for an edit the editor
// makes itself; settle() gives it back after the edit where it is no longer
// in pieces.
void RichEditWidget::keepCaret()
{
    if (!held_.isNull())
        return;
    held_ = QTextEdit::textCursor();
    parkControl();
}

// Qt's control takes a null cursor silently: it would otherwise scroll to
// and repaint what it takes for the caret's place.
void RichEditWidget::parkControl()
{
    if (QTextEdit::textCursor().isNull())
        return;
    const QSignalBlocker quiet(control_.data());
    QTextEdit::setTextCursor(QTextCursor());
}

void RichEditWidget::handOver()
{
    if (held_.isNull())
        return;
    QTextEdit::setTextCursor(std::exchange(held_, QTextCursor()));
    viewport()->update();
}

// Who holds the caret follows where it is now.
void RichEditWidget::settle()
{
    if (held_.isNull() ? wantsHolding(QTextEdit::textCursor()) : !wantsHolding(held_))
        setTextCursor(textCursor());
}

// What Qt's control does may end in an edit of ours, which takes the caret
// back from it (see editInPieces()), and then scroll to where it takes a null
// cursor to be: the top.
void RichEditWidget::leaveToQt(const std::function<void()> &work)
{
    handOver();
    work();
    settle();
    revealCaret();
}

// What Qt's control would tell and repaint for the caret held, which was
// at `position` with the selection from `anchor`.
void RichEditWidget::announce(int position, int anchor)
{
    const QTextCursor &now = held_;
    const bool had_selection = position != anchor;
    if (had_selection || now.hasSelection()) {
        viewport()->update();
    } else {
        repaintCaret(position);
        repaintCaret(now.position());
    }
    if (position != now.position())
        emit cursorPositionChanged();
    if (std::min(position, anchor) != now.selectionStart() || std::max(position, anchor) != now.selectionEnd())
        emit selectionChanged();
    if (had_selection != now.hasSelection())
        emit copyAvailable(now.hasSelection());
    updateMicroFocus();
}

// As Qt's, leaves the view where it is. Outside long paragraphs Qt's
// control selects, which also hands the selection to the X11 primary one.
void RichEditWidget::selectAll()
{
    DocumentLoader::finish(*document());
    QTextCursor all(document());
    long_paragraph::place(all, document()->characterCount() - 1, QTextCursor::KeepAnchor);
    if (!held_.isNull() || wantsHolding(all))
        placeCaret(all, false);
    else
        QTextEdit::selectAll();
}
