/*
 * Keeps a document's default format in two places: the font as the document's own default font,
 * the colour and character set as dynamic properties that the two getters read back.
 */
#include "editor/default_char_format.h"

#include "rtf/format.h"

#include <QFont>
#include <QTextDocument>

namespace {

// Dynamic properties of a QTextDocument that carry what its default font
// cannot hold.
constexpr char kDefaultColorProperty[] = "wertykDefaultTextColor";
constexpr char kDefaultCharsetProperty[] = "wertykDefaultCharset";

} // namespace

void setDefaultCharFormat(QTextDocument &document, const QFont &font, const QColor &color, int charset)
{
    document.setDefaultFont(font);
    document.setProperty(kDefaultColorProperty, color);
    document.setProperty(kDefaultCharsetProperty, charset);
}

QColor defaultTextColor(const QTextDocument &document)
{
    return document.property(kDefaultColorProperty).value<QColor>();
}

int defaultCharset(const QTextDocument &document)
{
    const QVariant charset = document.property(kDefaultCharsetProperty);
    // A stored 0 is valid and comes back as 0; only a missing property gives rtf's default.
    return charset.isValid() ? charset.toInt() : rtf::kDefaultCharset;
}
