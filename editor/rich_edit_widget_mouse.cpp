// The mouse in paragraphs laid out in pieces: placing the caret, selecting
// by dragging, by words and by paragraphs.
#include "editor/rich_edit_widget.h"

#include "editor/editor_layout.h"
#include "editor/long_paragraph_keys.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>

#include <algorithm>
#include <utility>

// The position under `point` of the viewport, from the pieces where it is
// in them: QTextEdit::cursorForPosition() places a QTextCursor there, which
// asks Qt's layout of the whole paragraph for the caret's column.
int RichEditWidget::positionAt(QPointF point) const
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return std::max(editorLayout()->hitTest(point + scrolled, Qt::FuzzyHit), 0);
}

// The left button selects in a paragraph laid out in pieces, or from the
// caret the editor holds, itself: a press places the caret (with Shift,
// extends the selection), a drag extends the selection and a press soon
// after a double click selects the paragraph. A press in the selection, which
// may start dragging it, and every other button are Qt's.
void RichEditWidget::mousePressEvent(QMouseEvent *event)
{
    end_jump_.reset();
    const int at = editorLayout() ? positionAt(event->position()) : -1;
    const QTextCursor caret = textCursor();
    const bool in_selection = caret.hasSelection() && at >= caret.selectionStart() && at < caret.selectionEnd();
    const bool own = at >= 0 && event->button() == Qt::LeftButton && !(event->modifiers() & ~Qt::ShiftModifier)
                     && (!held_.isNull() || inPieces(at)) && !in_selection;
    // Only the left button's press makes a third click: another button's
    // right after a double click (the context menu's, to copy the word) must
    // find the word still selected.
    const bool third = event->button() == Qt::LeftButton && double_clicked_.isValid()
                       && double_clicked_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    double_clicked_.invalidate();
    qt_pressed_ = !own && !(third && inPieces(at));
    if (qt_pressed_)
        return leaveToQt([&] { QTextEdit::mousePressEvent(event); });
    QTextCursor cursor = caret;
    if (third) {
        const QTextBlock paragraph = document()->findBlock(at);
        long_paragraph::place(cursor, paragraph.position());
        long_paragraph::place(cursor, paragraph.position() + paragraph.length() - 1, QTextCursor::KeepAnchor);
    } else {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        long_paragraph::place(cursor, at, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        selecting_ = true;
    }
    goal_x_ = -1;
    setTextCursor(cursor);
    event->accept();
}

void RichEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A release that never came here (taken by a popup or a window that
    // opened meanwhile) ends the selecting too: a mere move must not extend
    // the selection.
    if (!(event->buttons() & Qt::LeftButton))
        selecting_ = false;
    if (!selecting_) {
        // Moves with no button pressed only change the mouse pointer's shape.
        if (event->buttons() == Qt::NoButton)
            return QTextEdit::mouseMoveEvent(event);
        return leaveToQt([&] { QTextEdit::mouseMoveEvent(event); });
    }
    QTextCursor cursor = textCursor();
    long_paragraph::place(cursor, positionAt(event->position()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    event->accept();
}

// A selection made here goes to the X11 primary selection, as Qt's would.
// The release of a press that Qt's control took is its too: a click in the
// selection ends there, placing the caret, unless it started a drag.
void RichEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || std::exchange(qt_pressed_, false) || (!selecting_ && held_.isNull()))
        return leaveToQt([&] { QTextEdit::mouseReleaseEvent(event); });
    selecting_ = false;
    offerPrimarySelection();
    event->accept();
}

// A double click in a paragraph laid out in pieces selects the word there
// without Qt's layout of the whole paragraph.
void RichEditWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int at = editorLayout() ? positionAt(event->position()) : -1;
    if (event->button() != Qt::LeftButton || at < 0 || !inPieces(at))
        return leaveToQt([&] { QTextEdit::mouseDoubleClickEvent(event); });
    const auto [from, to] = long_paragraph::wordAt(*document(), at);
    QTextCursor word = textCursor();
    long_paragraph::place(word, from);
    long_paragraph::place(word, to, QTextCursor::KeepAnchor);
    setTextCursor(word);
    selecting_ = false;
    double_clicked_.start();
    event->accept();
}
