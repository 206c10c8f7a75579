#include "vcl/rich_edit_widget.h"

#include "vcl/rich_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

RichEditWidget::RichEditWidget() : limit_(TRichEdit::DefaultTextLimit)
{
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The selection is drawn in the inactive colours whenever the editor has
    // no keyboard focus; making those the plain text colours hides it.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

int RichEditWidget::textLength() const
{
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int RichEditWidget::lengthOf(const QString &text)
{
    int length = int(text.size());
    for (QChar c : text)
        if (c == QChar::ParagraphSeparator || c == u'\n')
            ++length;
    return length;
}

qint64 RichEditWidget::room() const
{
    const QTextCursor cursor = textCursor();
    const int selected = lengthOf(cursor.selection().toPlainText());
    return qint64(limit_) - (textLength() - selected);
}

void RichEditWidget::keyPressEvent(QKeyEvent *event)
{
    const bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool inserts = line_break || (!typed.isEmpty() && typed.front().isPrint());
    if (inserts && room() < (line_break ? 2 : lengthOf(typed))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichEditWidget::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && room() < lengthOf(event->commitString())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

// A paste that does not fit is cut short to plain text that does; nothing
// already in the editor is removed beyond the selection it replaces.
void RichEditWidget::insertFromMimeData(const QMimeData *source)
{
    const QString text = source->text();
    const qint64 free = room();
    if (lengthOf(text) <= free) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QApplication::beep();
    QString fitting;
    qint64 used = 0;
    for (QChar c : text) {
        const int cost = (c == u'\n' || c == QChar::ParagraphSeparator) ? 2 : 1;
        if (used + cost > free)
            break;
        used += cost;
        fitting += c;
    }
    // A surrogate pair is never split.
    if (!fitting.isEmpty() && fitting.back().isHighSurrogate())
        fitting.chop(1);
    if (!fitting.isEmpty())
        textCursor().insertText(fitting);
}
