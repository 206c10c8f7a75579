// The caret the editor keeps in a paragraph laid out in pieces: its own
// blink, scrolling it into view and repainting it as it moves.
#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/editor_layout.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>

#include <utility>

// Qt's text control repaints the caret at each blink at the rectangle that
// its layout of the whole paragraph gives, which after an edit itemizes all
// of the paragraph's text again (seconds in 200 million characters). While
// the editor keeps the caret itself (see the header) and has the focus, the
// application's caret blinking is off (only the focused widget shows a
// caret, so no other is affected) and the editor blinks its caret itself; a
// move or an edit shows it at once.
void RichEditWidget::followBlink()
{
    if (!hasFocus() || held_.isNull()) {
        stopOwnBlink();
        return;
    }
    QStyleHints &hints = *QGuiApplication::styleHints();
    if (flash_time_ < 0) {
        flash_time_ = hints.cursorFlashTime();
        hints.setCursorFlashTime(0);
    }
    caret_off_ = false;
    if (flash_time_ >= 2)
        blink_.start(flash_time_ / 2);
    repaintCaret();
}

void RichEditWidget::stopOwnBlink()
{
    if (flash_time_ < 0)
        return;
    blink_.stop();
    caret_off_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(std::exchange(flash_time_, -1));
}

// The selection held shows or hides with the focus (see paintEvent()).
void RichEditWidget::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    followBlink();
    if (!held_.isNull())
        viewport()->update();
}

void RichEditWidget::focusOutEvent(QFocusEvent *event)
{
    stopOwnBlink();
    QTextEdit::focusOutEvent(event);
    if (!held_.isNull())
        viewport()->update();
}

void RichEditWidget::ensureCursorVisible()
{
    if (held_.isNull())
        QTextEdit::ensureCursorVisible();
    else
        revealCaret();
}

// Qt's control scrolls by heights that its queries have just changed and
// not yet reported (the scroll bar stops short of a caret they moved down),
// and with the caret in a paragraph laid out in pieces to the paragraph's
// top (its own layout of the paragraph is empty): this puts the caret in
// view after it, by the heights the view will be drawn with.
void RichEditWidget::revealCaret()
{
    EditorLayout *layout = editorLayout();
    if (!layout)
        return;
    const int position = textCursor().position();
    QScrollBar &bar = *verticalScrollBar();
    const int shown = viewport()->height();
    QRectF caret = layout->caretRect(position);
    if (caret.bottom() > bar.value() + shown)
        caret = layout->caretRectBelowScreen(position);
    else
        layout->reportSizeNow();
    const QRect rect = caret.toAlignedRect().adjusted(-5, 0, 5, 0);
    const auto reveal = [](QScrollBar &bar, int from, int to, int shown) {
        if (from < bar.value())
            bar.setValue(from);
        else if (to > bar.value() + shown)
            bar.setValue(to - shown);
    };
    reveal(bar, rect.top(), rect.bottom() + 1, shown);
    reveal(*horizontalScrollBar(), rect.left(), rect.right() + 1, viewport()->width());
}

void RichEditWidget::repaintCaret()
{
    if (caretInPieces())
        repaintCaret(textCursor().position());
}

void RichEditWidget::repaintCaret(int position)
{
    // What a file's loading appends comes after the caret and never moves
    // it; placing the caret would lay out each appended piece.
    if (!editorLayout() || DocumentLoader::isLoading(*document()))
        return;
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect caret = editorLayout()->caretRect(position).toAlignedRect();
    viewport()->update(caret.translated(-scrolled).adjusted(-2, 0, 2, 0));
}
