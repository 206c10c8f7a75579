/*
 * Translates the framework's fonts, colours and family names into Qt's, and joins the first two to
 * format a document.
 */
#include "vcl/internal/qt_font.h"

#include "editor/default_char_format.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

QFont toQFont(const TFont &font)
{
    QFont result(QString::fromStdU16String(font.Name()));
    // QFont takes no point size of zero or less, so 8 stands in for those.
    result.setPointSize(font.Size() > 0 ? font.Size() : 8);
    result.setBold(font.Style().Contains(TFontStyle::fsBold));
    result.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    return result;
}

QStringList fontFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        families.append(familyWithoutFoundry(family));
    // Two foundries' "Nimbus Sans" become equal once stripped; the first keeps its place.
    families.removeDuplicates();
    return families;
}

QString familyWithoutFoundry(const QString &family)
{
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    // With 0 excluded, a name that is all bracket never comes back empty.
    if (open > 0 && family.endsWith(u']'))
        return family.left(open);
    return family;
}

QColor toQColor(TColor color)
{
    // The high bit marks a system colour; those not listed get the palette's Window colour.
    if (color & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (color) {
        case clWindow: return palette.color(QPalette::Base);
        case clWindowText: return palette.color(QPalette::Text);
        default: return palette.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: 0x0000FF gives QColor(255, 0, 0).
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void setDocumentFont(QTextDocument &document, const TFont &font)
{
    const QColor color = font.Color() == clWindowText ? QColor() : toQColor(font.Color());
    setDefaultCharFormat(document, toQFont(font), color, font.Charset());
}
