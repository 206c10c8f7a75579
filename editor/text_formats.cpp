/*
 * Converts character and paragraph formats between the RTF engine's structs and Qt's text formats,
 * with a toQt and a fromQt for each kind. No state is kept between calls. What Qt has no field
 * for, such as the charset or the list, travels in user properties that toQt sets and fromQt reads
 * back, so a change to one side needs the same change on the other. Where a property is missing,
 * fromQt falls back on the default font or on the RTF struct's own defaults. Tab stops are
 * measured from an origin that both directions derive from the indents.
 */
#include "editor/text_formats.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace text_formats {

namespace {

constexpr double kTwipsPerPixel = 1440.0 / 96.0;

double toPixels(int twips) { return twips / kTwipsPerPixel; }
// Rounds to the nearest twip: 100 twips become 6.666... pixels, which binary cannot hold exactly,
// and a plain cast could then give 99.
int toTwips(double pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }

Qt::Alignment toQt(rtf::Alignment alignment)
{
    switch (alignment) {
    case rtf::Alignment::Center: return Qt::AlignHCenter;
    case rtf::Alignment::Right: return Qt::AlignRight;
    case rtf::Alignment::Justify: return Qt::AlignJustify;
    case rtf::Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

QTextOption::TabType toQt(rtf::TabKind kind)
{
    switch (kind) {
    case rtf::TabKind::Center: return QTextOption::CenterTab;
    case rtf::TabKind::Right: return QTextOption::RightTab;
    case rtf::TabKind::Decimal: return QTextOption::DelimiterTab;
    case rtf::TabKind::Left: break;
    }
    return QTextOption::LeftTab;
}

rtf::TabKind fromQt(QTextOption::TabType type)
{
    switch (type) {
    case QTextOption::CenterTab: return rtf::TabKind::Center;
    case QTextOption::RightTab: return rtf::TabKind::Right;
    case QTextOption::DelimiterTab: return rtf::TabKind::Decimal;
    case QTextOption::LeftTab: break;
    }
    return rtf::TabKind::Left;
}

// Whether a stop of `format` lies after its first line's start and up to `position`.
bool stopsBefore(const rtf::ParaFormat &format, int position)
{
    // With a left indent of 720 and a first line of -360 the line starts at 360. For position 720,
    // a stop at 360 does not count and one at 720 does.
    const int first_line = format.left_indent + format.first_line_indent;
    return std::any_of(format.tabs.begin(), format.tabs.end(), [&](const rtf::TabStop &stop) {
        return stop.position > first_line && stop.position <= position;
    });
}

// RTF places stops from the left margin, Qt from the first line's start.
// A hanging indent is a stop of its own, as word processors have it, where
// no stop of the file's comes before it; it is marked so as not to be
// written back.
QList<QTextOption::Tab> tabsToQt(const rtf::ParaFormat &format)
{
    // With a left indent of 720 and a first line of -360 the origin is 360, so a stop at 1440
    // twips lands at (1440 - 360) / 15 = 72 pixels.
    const int origin = format.left_indent + format.first_line_indent;
    QList<QTextOption::Tab> tabs;
    // RTF leaves the character a decimal stop aligns on to the locale; Qt needs one.
    for (const rtf::TabStop &stop : format.tabs)
        tabs.append(QTextOption::Tab(toPixels(stop.position - origin), toQt(stop.kind), QChar(u'.')));
    // In the same example the added stop lies at 360 / 15 = 24 pixels, which is the left indent
    // seen from the first line's start.
    if (format.first_line_indent < 0 && !stopsBefore(format, format.left_indent))
        tabs.append(QTextOption::Tab(toPixels(-format.first_line_indent), QTextOption::LeftTab));
    // The hanging stop was appended last, although stops of the file may lie beyond it.
    std::sort(tabs.begin(), tabs.end(),
              [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    return tabs;
}

void tabsFromQt(const QTextBlockFormat &format, rtf::ParaFormat &result)
{
    // Reads the indents from `result`, which must therefore be set before this is called.
    const int origin = result.left_indent + result.first_line_indent;
    bool hanging = format.hasProperty(kHangingTabProperty);
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        const int position = toTwips(tab.position) + origin;
        // Drops one stop at most. The mark is set only when the file had no stop at the left
        // indent, so the first one found there is the added one; clearing `hanging` keeps a second
        // stop at that place.
        if (hanging && position == result.left_indent) {
            hanging = false;
            continue;
        }
        // Only position and kind go back; the alignment character of a decimal stop is dropped.
        result.tabs.add(rtf::TabStop{position, fromQt(tab.type)});
    }
}

rtf::Alignment fromQt(Qt::Alignment alignment)
{
    // Qt's alignment is a set of flags, so single bits are tested rather than the whole value
    // compared.
    if (alignment & Qt::AlignHCenter)
        return rtf::Alignment::Center;
    if (alignment & Qt::AlignRight)
        return rtf::Alignment::Right;
    if (alignment & Qt::AlignJustify)
        return rtf::Alignment::Justify;
    return rtf::Alignment::Left;
}

// The size of `font` in half-points; a font sized in pixels counts them at
// 96 dpi, as the editor's fonts are designed.
int halfPoints(const QFont &font)
{
    // QFont gives -1 for the unit its size was not set in, so the positive one is the real size. A
    // font of 16 pixels is 12 points, or 24 half-points.
    if (font.pointSizeF() > 0)
        return int(std::lround(font.pointSizeF() * 2));
    if (font.pixelSize() > 0)
        return int(std::lround(font.pixelSize() * 72.0 / 96.0 * 2));
    return rtf::CharFormat{}.size_half_points;
}

} // namespace

QTextCharFormat toQt(const rtf::CharFormat &format)
{
    QTextCharFormat result;
    // An empty family would count as a choice of the run; left unset, the face follows the default
    // font.
    if (!format.font_name.empty())
        result.setFontFamilies({QString::fromStdString(format.font_name)});
    result.setFontPointSize(format.size_half_points / 2.0);
    // RTF gives every run its whole style, so none of it follows the
    // editor's default font (which may be bold, say) later.
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(format.italic);
    result.setFontUnderline(format.underline);
    result.setFontStrikeOut(format.strikeout);
    if (!format.color.automatic)
        result.setForeground(QColor(format.color.r, format.color.g, format.color.b));
    if (format.charset != rtf::kDefaultCharset)
        result.setProperty(kCharsetProperty, format.charset);
    if (format.vertical == rtf::VerticalAlign::Superscript)
        result.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (format.vertical == rtf::VerticalAlign::Subscript)
        result.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Qt takes the offset as a percentage of the font size: a raise of 6 at size 24 gives 25. The
    // property keeps the whole number, so that fromQt need not work it out from the percentage.
    if (format.raise_half_points != 0) {
        result.setProperty(kRaiseProperty, format.raise_half_points);
        result.setBaselineOffset(100.0 * format.raise_half_points / format.size_half_points);
    }
    // fromQt reads these five values by index, so their order and number must match there.
    if (const rtf::SharedValue<rtf::LatinFormat> &latin = format.latin)
        result.setProperty(kLatinFormatProperty, QVariantList{QString::fromStdString(latin->font_name), latin->charset,
                                                              latin->size_half_points, latin->bold, latin->italic});
    return result;
}

QTextBlockFormat toQt(const rtf::ParaFormat &format)
{
    QTextBlockFormat result;
    // Zero and left-aligned values stay unset; fromQt reads an unset margin or indent as 0, so
    // they come back the same.
    if (format.alignment != rtf::Alignment::Left)
        result.setAlignment(toQt(format.alignment));
    if (format.left_indent != 0)
        result.setLeftMargin(toPixels(format.left_indent));
    if (format.right_indent != 0)
        result.setRightMargin(toPixels(format.right_indent));
    if (format.first_line_indent != 0)
        result.setTextIndent(toPixels(format.first_line_indent));
    if (format.space_before != 0)
        result.setTopMargin(toPixels(format.space_before));
    if (format.space_after != 0)
        result.setBottomMargin(toPixels(format.space_after));
    QList<QTextOption::Tab> tabs = tabsToQt(format);
    if (!tabs.isEmpty())
        result.setTabPositions(tabs);
    // Must be the same condition as in tabsToQt: without the mark, the added stop would be saved
    // as one of the file's.
    if (format.first_line_indent < 0 && !stopsBefore(format, format.left_indent))
        result.setProperty(kHangingTabProperty, true);
    if (format.list_label_tabs > 0)
        result.setProperty(kListLabelTabsProperty, format.list_label_tabs);
    if (format.list) {
        result.setProperty(kListProperty, QVariant::fromValue(BlockList{format.list}));
        result.setProperty(kListLevelProperty, int(format.list_level));
    }
    return result;
}

rtf::CharFormat fromQt(const QTextCharFormat &format, const QFont &default_font)
{
    rtf::CharFormat result;
    const QStringList families = format.fontFamilies().toStringList();
    // Only the first family is kept, as an RTF run names one font.
    result.font_name = (families.isEmpty() ? default_font.family() : families.front()).toStdString();
    result.size_half_points = format.hasProperty(QTextFormat::FontPointSize)
                                  ? int(std::lround(format.fontPointSize() * 2))
                                  : halfPoints(default_font);
    // Any weight from DemiBold up counts as bold, since RTF knows only on and off.
    result.bold =
        format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold : default_font.bold();
    result.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : default_font.italic();
    // Either property means that the run decides for itself, so a run set to no underline stays so
    // under an underlined default font.
    result.underline =
        format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
            ? format.fontUnderline()
            : default_font.underline();
    result.strikeout =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : default_font.strikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        const QColor color = format.foreground().color();
        result.color =
            rtf::Color::rgb(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
    }
    if (format.hasProperty(kCharsetProperty))
        result.charset = format.intProperty(kCharsetProperty);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        result.vertical = rtf::VerticalAlign::Superscript;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        result.vertical = rtf::VerticalAlign::Subscript;
    if (format.hasProperty(kRaiseProperty))
        result.raise_half_points = format.intProperty(kRaiseProperty);
    const QVariantList latin = format.property(kLatinFormatProperty).toList();
    // A missing property gives an empty list, which leaves `latin` at its default.
    if (latin.size() == 5)
        result.latin = rtf::SharedValue(rtf::LatinFormat{latin[0].toString().toStdString(), latin[1].toInt(),
                                                         latin[2].toInt(), latin[3].toBool(), latin[4].toBool()});
    return result;
}

rtf::ParaFormat fromQt(const QTextBlockFormat &format)
{
    rtf::ParaFormat result;
    result.alignment = fromQt(format.alignment());
    result.left_indent = toTwips(format.leftMargin());
    result.right_indent = toTwips(format.rightMargin());
    result.first_line_indent = toTwips(format.textIndent());
    result.space_before = toTwips(format.topMargin());
    result.space_after = toTwips(format.bottomMargin());
    // Comes after the indents, from which it computes the origin of the stops.
    tabsFromQt(format, result);
    if (format.hasProperty(kListLabelTabsProperty))
        result.list_label_tabs = format.intProperty(kListLabelTabsProperty);
    if (format.hasProperty(kListProperty)) {
        result.list = format.property(kListProperty).value<BlockList>().list;
        // RTF list levels run from 0 to 8. Clamping comes before the narrowing cast, which would
        // turn -1 into 255; a missing level reads as 0.
        result.list_level = std::uint8_t(std::clamp(format.intProperty(kListLevelProperty), 0, 8));
    }
    return result;
}

} // namespace text_formats
