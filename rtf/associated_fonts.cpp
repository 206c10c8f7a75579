#include "rtf/associated_fonts.h"

#include "rtf/group_state.h"

#include <array>

namespace rtf {
namespace {

struct Range {
    char16_t first, last;
    CharClass kind;
};

// Ranges of the classes above U+058F, ascending; characters between them
// are of the high class.
constexpr Range kRanges[] = {
    {0x0590, 0x08FF, CharClass::Complex},    // Hebrew, Arabic, Syriac, Thaana, N'Ko and the rest
    {0x1100, 0x11FF, CharClass::DoubleByte}, // Hangul jamo
    {0x2000, 0x206F, CharClass::Ambiguous},  // general punctuation
    {0x2100, 0x27BF, CharClass::Ambiguous},  // letterlike symbols, arrows, shapes, dingbats
    {0x2E80, 0xA4CF, CharClass::DoubleByte}, // CJK radicals to Yi
    {0xA960, 0xA97F, CharClass::DoubleByte}, // Hangul jamo extended
    {0xAC00, 0xD7FF, CharClass::DoubleByte}, // Hangul syllables
    {0xD840, 0xD8BF, CharClass::DoubleByte}, // first halves of the CJK ideographs beyond U+20000
    {0xDC00, 0xDFFF, CharClass::Follows},    {0xF900, 0xFAFF, CharClass::DoubleByte}, // CJK compatibility ideographs
    {0xFB1D, 0xFDFF, CharClass::Complex},    // Hebrew and Arabic presentation forms
    {0xFE30, 0xFE4F, CharClass::DoubleByte}, // CJK compatibility forms
    {0xFE70, 0xFEFF, CharClass::Complex},    // Arabic presentation forms B
    {0xFF00, 0xFFEF, CharClass::DoubleByte}, // half- and full-width forms
};

constexpr CharClass classByRanges(char16_t unit)
{
    if (unit < 0x80)
        return CharClass::Low;
    for (const Range &range : kRanges) {
        if (unit < range.first)
            break;
        if (unit <= range.last)
            return range.kind;
    }
    return CharClass::High;
}

} // namespace

// The class of each block of 256 units whose units are all of one: those
// that no range starts or ends inside, and not the first, which holds ASCII
// and more.
constexpr std::array<std::uint8_t, 256> kBlockClass = [] {
    std::array<std::uint8_t, 256> blocks{};
    for (unsigned block = 0; block < 256; ++block)
        blocks[block] = static_cast<std::uint8_t>(classByRanges(static_cast<char16_t>(block << 8)));
    blocks[0] = kMixedBlock;
    for (const Range &range : kRanges) {
        if ((range.first & 0xFF) != 0)
            blocks[range.first >> 8] = kMixedBlock;
        if ((range.last & 0xFF) != 0xFF)
            blocks[range.last >> 8] = kMixedBlock;
    }
    return blocks;
}();

CharClass classInRanges(char16_t unit) { return classByRanges(unit); }

// \f also stays the font whose code page decodes the text's bytes, as the
// font of the text that follows it.
void setFont(CharState &chars, int number)
{
    chars.font = number;
    switch (chars.associated.slot) {
    case FontSlot::High: chars.associated.high = number; break;
    case FontSlot::DoubleByte: chars.associated.double_byte = number; break;
    default: chars.latin_font = number; break;
    }
}

// Outside a class word (after \rtlch\fcs1, typically), \af is the font of
// right-to-left text.
void setAssociatedFont(CharState &chars, int number)
{
    switch (chars.associated.slot) {
    case FontSlot::None: chars.associated.complex = number; break;
    case FontSlot::Low: chars.latin_font = number; break;
    case FontSlot::High: chars.associated.high = number; break;
    case FontSlot::DoubleByte: chars.associated.double_byte = number; break;
    }
}

int fontOfClass(int latin_font, const AssociatedFonts &fonts, CharClass kind)
{
    auto orLatin = [latin_font](int font) { return font == AssociatedFonts::kUnset ? latin_font : font; };
    switch (kind) {
    case CharClass::Low: return latin_font;
    case CharClass::DoubleByte: return orLatin(fonts.double_byte);
    case CharClass::Complex: return orLatin(fonts.complex);
    case CharClass::Ambiguous: return orLatin(fonts.slot == FontSlot::DoubleByte ? fonts.double_byte : fonts.high);
    default: return orLatin(fonts.high);
    }
}

bool rightToLeftApart(const CharState &chars)
{
    return chars.right_to_left != RightToLeftFormat{chars.size_half_points, chars.bold, chars.italic};
}

std::size_t runShownAlike(std::u16string_view text, const CharState &chars, ShownIn &shown)
{
    const bool apart = rightToLeftApart(chars);
    auto shownIn = [&](CharClass kind) {
        return ShownIn{fontOfClass(chars.latin_font, chars.associated, kind), apart && kind == CharClass::Complex};
    };
    shown = shownIn(classOf(text[0]));
    std::size_t end = 1;
    for (; end < text.size(); ++end) {
        CharClass kind = classOf(text[end]);
        if (kind != CharClass::Follows && shownIn(kind) != shown)
            break;
    }
    return end;
}

} // namespace rtf
