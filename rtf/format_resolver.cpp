#include "rtf/format_resolver.h"

#include <algorithm>

namespace rtf {

void FormatResolver::setDocumentCodePage(int number)
{
    document_page_ = CodePage::get(number).number();
    fonts_.setDocumentCodePage(document_page_);
    ++changes_;
}

void FormatResolver::setDefaultFont(int number)
{
    default_font_ = number;
    has_default_font_ = true;
    ++changes_;
}

void FormatResolver::setColorComponent(int component, int value)
{
    auto byte = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    color_.automatic = false;
    (component == 0 ? color_.r : component == 1 ? color_.g : color_.b) = byte;
}

void FormatResolver::endColor()
{
    colors_.push_back(color_);
    color_ = Color{};
    ++changes_;
}

// Font `number` of the table. Without \deff, text before any \f is in no
// font: other readers show it in their own, and decode it in the document's
// code page.
const FontEntry *FormatResolver::fontOf(int number) const
{
    if (number == CharState::kDefaultFont && !has_default_font_)
        return nullptr;
    const FontEntry *font = number == CharState::kDefaultFont ? nullptr : fonts_.find(number);
    return font ? font : fonts_.find(default_font_);
}

// A font without a name is no font: the writer has nothing to name it by,
// and other readers show its text in their own font.
void FormatResolver::setFace(int number, std::string &name, int &charset) const
{
    const FontEntry *font = fontOf(number);
    if (font && !font->name.empty()) {
        name = font->name;
        charset = font->charset;
    } else {
        name.clear();
        charset = kDefaultCharset;
    }
}

const CharFormat &FormatResolver::format(const CharState &chars)
{
    return format(chars, ShownIn{chars.latin_font, false});
}

const CharFormat &FormatResolver::format(const CharState &chars, ShownIn shown)
{
    unsigned changes = changes_ + fonts_.generation();
    if (changes == format_changes_ && shown == format_shown_ && chars == format_chars_)
        return format_;
    // Most changes of format keep the font: its name is not copied again.
    if (shown.font != format_shown_.font || changes != format_changes_)
        setFace(shown.font, format_.font_name, format_.charset);
    const bool right_to_left = shown.right_to_left;
    format_.size_half_points = right_to_left ? chars.right_to_left.size_half_points : chars.size_half_points;
    format_.bold = right_to_left ? chars.right_to_left.bold : chars.bold;
    format_.italic = right_to_left ? chars.right_to_left.italic : chars.italic;
    format_.underline = chars.underline;
    format_.strikeout = chars.strikeout;
    format_.vertical = chars.vertical;
    format_.raise_half_points = chars.raise_half_points;
    bool known = chars.color >= 0 && static_cast<std::size_t>(chars.color) < colors_.size();
    format_.color = known ? colors_[chars.color] : Color{};
    format_.latin.reset();
    // Text in no font is written so, with no font to give its class apart
    // from a Latin one: it keeps none.
    if ((shown.font != chars.latin_font || right_to_left) && !format_.font_name.empty()) {
        LatinFormat latin{{}, kDefaultCharset, chars.size_half_points, chars.bold, chars.italic};
        setFace(chars.latin_font, latin.font_name, latin.charset);
        // Without a name of its own, the Latin font is taken for the one shown.
        if (latin.font_name.empty()) {
            latin.font_name = format_.font_name;
            latin.charset = format_.charset;
        }
        if (latin
            != LatinFormat{format_.font_name, format_.charset, format_.size_half_points, format_.bold,
                           format_.italic}) {
            // The pieces of a run in turn keep the same Latin format: one copy.
            if (!latin_ || *latin_ != latin)
                latin_ = SharedValue(std::move(latin));
            format_.latin = latin_;
        }
    }
    format_chars_ = chars;
    format_shown_ = shown;
    format_changes_ = changes;
    return format_;
}

// Looked up at every change of font, and files switch between a few: each
// font's page is kept until the tables change.
const CodePage &FormatResolver::codePage(const CharState &chars)
{
    unsigned changes = changes_ + fonts_.generation();
    if (changes != pages_changes_) {
        pages_.clear();
        pages_changes_ = changes;
    }
    // The default font (-1) is first.
    const auto slot = static_cast<std::size_t>(static_cast<unsigned>(chars.font) + 1u);
    if (slot >= kCachedPages)
        return CodePage::get(codePageOfFont(fontOf(chars.font), document_page_));
    if (slot >= pages_.size())
        pages_.resize(slot + 1, nullptr);
    const CodePage *&page = pages_[slot];
    if (!page)
        page = &CodePage::get(codePageOfFont(fontOf(chars.font), document_page_));
    return *page;
}

} // namespace rtf
