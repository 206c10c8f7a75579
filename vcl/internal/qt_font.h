// The framework's fonts and colours as Qt shows them. Internal to the
// framework: forms never see Qt types.
#pragma once

#include "vcl/font.h"

#include <QColor>
#include <QFont>

class QTextDocument;

// Face, size in whole points and style; the colour and character set have no
// place in a QFont and are kept by the caller. A face that is not installed
// keeps its name (QFont::family() returns it) while the desktop draws a
// substitute.
QFont toQFont(const TFont &font);

// The colour that `color` stands for: a fixed colour as it is; a system
// colour (clWindowText, clWindow, clBtnFace) as the application's palette
// has it now.
QColor toQColor(TColor color);

// Makes `font` the default character format of `document` (see
// editor/default_char_format.h): clWindowText counts as the automatic colour.
void setDocumentFont(QTextDocument &document, const TFont &font);
