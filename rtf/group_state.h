// What the reader saves at each '{' and restores at the matching '}'.
#pragma once

#include "rtf/associated_fonts.h"
#include "rtf/control_words.h"
#include "rtf/format.h"

#include <cstring>
#include <type_traits>

namespace rtf {

// The character format as the reader tracks it: indexes into the document's
// tables rather than their contents, so that copying it is cheap. It has no
// padding, so that comparing it, as the reader does at every piece of text,
// compares its bytes.
struct CharState {
    static constexpr int kDefaultFont = -1; // the \deff font

    int font = kDefaultFont;       // the last \fN: its code page decodes the text's bytes
    int latin_font = kDefaultFont; // the font of Latin text, and of all text without associated fonts
    AssociatedFonts associated;
    RightToLeftFormat right_to_left;
    int size_half_points = 24;
    int color = 0;             // index into the colour table
    int raise_half_points = 0; // \up positive, \dn negative
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    VerticalAlign vertical = VerticalAlign::Baseline;
    std::uint8_t unused[3] = {}; // as AssociatedFonts::unused

    friend bool operator==(const CharState &a, const CharState &b)
    {
        return std::memcmp(&a, &b, sizeof(CharState)) == 0;
    }
};
static_assert(std::has_unique_object_representations_v<CharState>);

struct GroupState {
    CharState chars;
    ParaFormat paragraph;
    int paragraph_style = 0; // \sN: its formats come back at \plain
    int unicode_skip = 1;    // \ucN: fallback units after each \uN
    Destination destination = Destination::Body;

    friend bool operator==(const GroupState &, const GroupState &) = default;
};

} // namespace rtf
