// The framework's fonts and colours as Qt shows them, and a font as the
// default character format of a document.
#pragma once

#include "vcl/font.h"

#include <QColor>
#include <QFont>

class QTextDocument;

// Face, size in whole points and style; the colour and character set have no
// place in a QFont and are kept by the caller. A face that is not installed
// keeps its name (QFont::family() returns it) while the desktop draws a
// substitute.
QFont ToQFont(const TFont &font);

// The colour that `color` stands for: a fixed colour as it is; a system
// colour (clWindowText, clWindow, clBtnFace) as the application's palette
// has it now.
QColor ToQColor(TColor color);

// Makes `font` the default character format of `document`: what text without
// a face, size, style, colour or character set of its own shows in and is
// saved with. Face, size and style go to the document's default font; the
// colour and the character set have no place there and are kept on the
// document, where DefaultTextColor and DefaultCharset read them back. The
// document's content, its undo history and its modified flag do not change.
void SetDefaultCharFormat(QTextDocument &document, const TFont &font);

// The colour of text without one of its own; an invalid QColor when it is
// the automatic colour (the window-text colour), or when the document never
// had a default character format.
QColor DefaultTextColor(const QTextDocument &document);

// The RTF \fcharset value of text without one of its own; DEFAULT_CHARSET
// when the document never had a default character format.
int DefaultCharset(const QTextDocument &document);
