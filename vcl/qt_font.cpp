#include "vcl/qt_font.h"

QFont ToQFont(const TFont &font)
{
    QFont result(QString::fromStdU16String(font.Name()));
    result.setPointSize(font.Size() > 0 ? font.Size() : 8);
    result.setBold(font.Style().Contains(TFontStyle::fsBold));
    result.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    return result;
}
