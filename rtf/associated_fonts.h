// The fonts that RTF associates with classes of characters: a run may have
// one font for Latin text (\loch, or no class word), one for other
// single-byte characters (\hich), one for Chinese, Japanese and Korean
// characters (\dbch) and one for right-to-left text (\af outside a class
// word, as after \rtlch). Each character is shown in the font of its class,
// which the character itself tells.
#pragma once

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

    // Whether any class has a font of its own: only then do runs split.
    bool any() const { return high != kUnset || double_byte != kUnset || complex != kUnset; }

    friend bool operator==(const AssociatedFonts &, const AssociatedFonts &) = default;
};

// \fN and \afN, each setting the font of the class word in force.
void setFont(CharState &chars, int number);
void setAssociatedFont(CharState &chars, int number);

CharClass classOf(char16_t unit);

// Whether `text` holds double-byte and right-to-left characters.
struct ClassesHeld {
    bool double_byte = false;
    bool complex = false;
};
ClassesHeld classesHeld(std::u16string_view text);

// The font number that the characters of `text` (not empty) start in, and
// how many of them, from the first, are shown in it.
std::size_t runInOneFont(std::u16string_view text, const CharState &chars, int &font);

} // namespace rtf
