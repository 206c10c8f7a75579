// The fonts that RTF associates with classes of characters: a run may have
// one font for Latin text (\loch, or no class word), one for other
// single-byte characters (\hich), one for Chinese, Japanese and Korean
// characters (\dbch) and one for right-to-left text (\af outside a class
// word, as after \rtlch), which also has a size, bold and italic of its own
// (\afs, \ab, \ai). Each character is shown in the format of its class,
// which the character itself tells, as word processors show it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

struct CharState;

// The class word in force: it decides which font \f and \af set. \rtlch,
// \ltrch and \plain leave none in force.
enum class FontSlot : std::uint8_t { None, Low, High, DoubleByte };

enum class CharClass : std::uint8_t {
    Low,        // ASCII
    High,       // other characters of single-byte scripts
    DoubleByte, // Chinese, Japanese, Korean
    Complex,    // right to left: Hebrew, Arabic and their neighbours
    Ambiguous,  // punctuation and symbols that the class word in force decides
    Follows,    // the second half of a surrogate pair: the class of the first
};

struct AssociatedFonts {
    static constexpr int kUnset = -2; // the class is shown in the Latin font
    int high = kUnset;
    int double_byte = kUnset;
    int complex = kUnset;
    FontSlot slot = FontSlot::None;
    // What the compiler would pad with, made a zeroed member of its own:
    // the reader's state, which holds these, is compared as bytes.
    std::uint8_t unused[3] = {};

    // Whether any class has a font of its own: then runs split, as they do
    // where right-to-left text in them has a format of its own.
    bool any() const { return high != kUnset || double_byte != kUnset || complex != kUnset; }

    friend bool operator==(const AssociatedFonts &, const AssociatedFonts &) = default;
};

// \afs, \ab and \ai: how right-to-left text is shown besides its font.
struct RightToLeftFormat {
    int size_half_points = 24;
    bool bold = false;
    bool italic = false;
    std::uint8_t unused[2] = {}; // as AssociatedFonts::unused

    friend bool operator==(const RightToLeftFormat &, const RightToLeftFormat &) = default;
};

// \fN and \afN, each setting the font of the class word in force.
void setFont(CharState &chars, int number);
void setAssociatedFont(CharState &chars, int number);

// The class of `unit`: most are one look into a table of blocks of 256,
// inline, as the writer asks it of every unit that goes as \uN and the
// reader of every unit of a run it splits.
CharClass classInRanges(char16_t unit);
inline constexpr std::uint8_t kMixedBlock = 0xFF;
extern const std::array<std::uint8_t, 256> kBlockClass; // a CharClass, or kMixedBlock
inline CharClass classOf(char16_t unit)
{
    const std::uint8_t block = kBlockClass[unit >> 8];
    return block != kMixedBlock ? static_cast<CharClass>(block) : classInRanges(unit);
}

// A set of classes, one bit each (Follows has none: a pair is of its first
// half's class).
using ClassSet = std::uint8_t;
constexpr ClassSet classBit(CharClass kind)
{
    return kind == CharClass::Follows ? ClassSet{0} : static_cast<ClassSet>(1u << static_cast<unsigned>(kind));
}

// The font in which text of class `kind` (not Follows) is shown, given the
// Latin font and the associated ones. The reader and the writer, which
// keeps track of what a reader has in force, ask the same question.
int fontOfClass(int latin_font, const AssociatedFonts &fonts, CharClass kind);

// How the characters of a piece of text are shown: in a font, and for
// right-to-left text whose format differs from the Latin one, in that.
struct ShownIn {
    int font;
    bool right_to_left;
    friend bool operator==(const ShownIn &, const ShownIn &) = default;
};

// Whether right-to-left text in `chars` is shown otherwise than Latin text.
bool rightToLeftApart(const CharState &chars);

// How the characters of `text` (not empty) start out shown, and how many of
// them, from the first, are shown so.
std::size_t runShownAlike(std::u16string_view text, const CharState &chars, ShownIn &shown);

} // namespace rtf
