// A document's default character format: what text without a face, size,
// style, colour or character set of its own is shown in and saved with.
#pragma once

#include <QColor>

class QFont;
class QTextDocument;

// Makes `font` (face, size and style), `color` (an invalid QColor: the
// automatic window-text colour) and `charset` (an RTF \fcharset value) the
// default character format of `document`. The colour and the character set
// have no place in a QFont and are kept on the document, where
// defaultTextColor and defaultCharset read them back. The document's content,
// its undo history and its modified flag do not change.
void setDefaultCharFormat(QTextDocument &document, const QFont &font, const QColor &color, int charset);

// The colour of text without one of its own; an invalid QColor when it is
// the automatic colour, or when the document never had a default format.
QColor defaultTextColor(const QTextDocument &document);

// The RTF \fcharset value of text without one of its own; rtf's default
// charset when the document never had a default format.
int defaultCharset(const QTextDocument &document);
