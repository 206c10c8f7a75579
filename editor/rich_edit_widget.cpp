#include "editor/rich_edit_widget.h"

#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"

#include <QAccessible>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

RichEditWidget::RichEditWidget()
{
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt draws a selection in the inactive colours only while a menu has the
    // keyboard (see seemsFocused()), where the user sees the editor focused.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setBrush(QPalette::Inactive, role, colours.brush(QPalette::Active, role));
    setPalette(colours);
    installLayout(*document());
    followTextControl();
    connect(&blink_, &QTimer::timeout, this, [this] {
        caret_off_ = !caret_off_;
        repaintCaret();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEditWidget::followBlink);
    QAccessible::installActivationObserver(this);
}

RichEditWidget::~RichEditWidget()
{
    QAccessible::removeActivationObserver(this);
    stopOwnBlink();
}

// QTextEdit's text control asks for the caret to be shown and repainted at
// the rectangle that Qt's own text layout gives it; these follow each
// request for the caret the editor keeps, which for Qt's control is the
// null cursor it holds meanwhile.
void RichEditWidget::followTextControl()
{
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl")) {
            control_ = child;
            connect(child, SIGNAL(visibilityRequest(QRectF)), this, SLOT(revealCaret()));
            connect(child, SIGNAL(updateRequest(QRectF)), this, SLOT(repaintCaret()));
        }
    }
}

EditorLayout *RichEditWidget::editorLayout() const
{
    return qobject_cast<EditorLayout *>(document()->documentLayout());
}

bool RichEditWidget::inPieces(int position) const
{
    return editorLayout() && ParagraphPieces::needed(document()->findBlock(position));
}

void RichEditWidget::showDocument(QTextDocument *document)
{
    // Qt deletes only the documents its control made itself, in
    // setDocument(); one handed to the editor as its child goes when another
    // takes its place, and any loading into it stops.
    QTextDocument *shown = this->document();
    const bool handed = shown != document && shown->parent() == this;
    held_ = QTextCursor();
    end_jump_.reset();
    selecting_ = false;
    installLayout(*document);
    setDocument(document);
    followLoading(*document);
    if (handed)
        shown->deleteLater();
    // A fresh cursor: the control's keeps the format of the old document's
    // start, which typing at the new one's start would take.
    setTextCursor(QTextCursor(document));
    setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth));
}

// While the layout replaces estimated heights by real ones in the
// background, what the view shows stays in place: a change above the top of
// the view moves the scroll bar with it, and the pixels shown stay where
// they are, as what they show does; a change that reaches into the view
// has it drawn again.
void RichEditWidget::installLayout(QTextDocument &document)
{
    auto *layout = new EditorLayout(&document);
    layout->setPaintDevice(viewport());
    document.setDocumentLayout(layout);
    connect(layout, &EditorLayout::shiftedAbove, this, [this](qreal y, qreal delta) {
        QScrollBar &bar = *verticalScrollBar();
        if (y <= bar.value()) {
            const QScopedValueRollback keep(keep_pixels_, true);
            bar.setValue(bar.value() + qRound(delta));
        }
        // The bar moves by whole pixels, the text by fractions of one.
        viewport()->update();
    });
    setCursorWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth));
}

void RichEditWidget::scrollContentsBy(int dx, int dy)
{
    if (!keep_pixels_)
        QTextEdit::scrollContentsBy(dx, dy);
}

// The menu's Select All and edits act on all of the text.
void RichEditWidget::contextMenuEvent(QContextMenuEvent *event)
{
    DocumentLoader::finish(*document());
    leaveToQt([&] { QTextEdit::contextMenuEvent(event); });
}
