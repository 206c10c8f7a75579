/*
 * Converts the framework's fonts and colours to Qt's and stores a default character format on a
 * document. SetDefaultCharFormat() splits the format between the default font and two dynamic
 * properties. DefaultTextColor() and DefaultCharset() read those properties back by the same keys.
 */
#include "vcl/qt_font.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextDocument>

namespace {

// Dynamic properties of a QTextDocument that carry what its default font
// cannot hold.
constexpr char kDefaultColorProperty[] = "wertykDefaultTextColor";
constexpr char kDefaultCharsetProperty[] = "wertykDefaultCharset";

} // namespace

QFont ToQFont(const TFont &font)
{
    QFont result(QString::fromStdU16String(font.Name()));
    // setPointSize() needs a positive size, so zero or less becomes 8.
    result.setPointSize(font.Size() > 0 ? font.Size() : 8);
    result.setBold(font.Style().Contains(TFontStyle::fsBold));
    result.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    return result;
}

QColor ToQColor(TColor color)
{
    if (color & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (color) {
        case clWindow:
            return palette.color(QPalette::Base);
        case clWindowText:
            return palette.color(QPalette::Text);
        // System colours without a case of their own get the palette's window colour.
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Red is the low byte: 0x0000FF is pure red, 0xFF0000 pure blue.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void SetDefaultCharFormat(QTextDocument &document, const TFont &font)
{
    document.setDefaultFont(ToQFont(font));
    // An invalid colour marks automatic text, which would otherwise be fixed at the palette's
    // present colour.
    document.setProperty(kDefaultColorProperty, font.Color() == clWindowText ? QColor() : ToQColor(font.Color()));
    document.setProperty(kDefaultCharsetProperty, int(font.Charset()));
}

QColor DefaultTextColor(const QTextDocument &document)
{
    return document.property(kDefaultColorProperty).value<QColor>();
}

int DefaultCharset(const QTextDocument &document)
{
    const QVariant charset = document.property(kDefaultCharsetProperty);
    return charset.isValid() ? charset.toInt() : DEFAULT_CHARSET;
}
