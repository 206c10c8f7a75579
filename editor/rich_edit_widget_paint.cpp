// Drawing the caret and the selection the editor holds, and the selection
// hidden while the editor is unfocused.
#include "editor/rich_edit_widget.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

// Without the keyboard focus the selection is hidden: the text is drawn
// exactly as if nothing were selected, each character in its own colours.
// (QTextEdit would draw it in the palette's inactive selection colours,
// which override the text's own.) No caret shows without the focus either.
//
// The caret and the selection the editor holds it draws itself, as Qt's
// control would: the selection in the highlight colours while the editor
// seems focused, the caret while it has the focus, in the half of the
// editor's own blink that shows it (see followBlink()).
void RichEditWidget::paintEvent(QPaintEvent *event)
{
    if (held_.isNull() && (seemsFocused() || !textCursor().hasSelection()))
        return QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scrolled);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(event->rect().translated(scrolled));
    painter.setClipRect(context.clip);
    if (!held_.isNull() && seemsFocused()) {
        for (const ExtraSelection &extra : extraSelections())
            context.selections.append({extra.cursor, extra.format});
        if (held_.hasSelection()) {
            QTextCharFormat highlight;
            highlight.setBackground(context.palette.brush(QPalette::Active, QPalette::Highlight));
            highlight.setForeground(context.palette.brush(QPalette::Active, QPalette::HighlightedText));
            context.selections.append({held_, highlight});
        }
        const bool shows_caret = textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable);
        if (hasFocus() && shows_caret && !caret_off_)
            context.cursorPosition = held_.position();
    }
    document()->documentLayout()->draw(&painter, context);
}

// Qt hands the keyboard to the menu bar and its menus while the user goes
// through them; for the user the focus stays in the editor meanwhile.
bool RichEditWidget::seemsFocused() const
{
    if (hasFocus())
        return true;
    if (!isActiveWindow())
        return false;
    const QWidget *focus = window()->focusWidget();
    return focus == this ? QApplication::activePopupWidget() != nullptr
                         : qobject_cast<const QMenuBar *>(focus) != nullptr;
}
