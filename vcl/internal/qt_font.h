// The framework's fonts and colours as Qt shows them. Internal to the
// framework: forms never see Qt types.
#pragma once

#include "vcl/font.h"

#include <QColor>
#include <QFont>
#include <QStringList>

class QTextDocument;

// Face, size in whole points and style; the colour and character set have no
// place in a QFont and are kept by the caller. A face that is not installed
// keeps its name (QFont::family() returns it) while the desktop draws a
// substitute.
QFont toQFont(const TFont &font);

// The font families installed, by the names the user knows them by: Qt tells
// families apart that several foundries make ("Nimbus Sans [urw]", "Nimbus
// Sans [UKWN]"); each is listed once, without the foundry. Sorted as Qt
// sorts them.
QStringList fontFamilies();

// `family` without the foundry that Qt may add in brackets behind it.
QString familyWithoutFoundry(const QString &family);

// The colour that `color` stands for: a fixed colour as it is; a system
// colour (clWindowText, clWindow, clBtnFace) as the application's palette
// has it now.
QColor toQColor(TColor color);

// Makes `font` the default character format of `document` (see
// editor/default_char_format.h): clWindowText counts as the automatic colour.
void setDocumentFont(QTextDocument &document, const TFont &font);
