// Bullets of symbol fonts. Files give them as the font's own characters,
// which RTF readers take as private-use code points (Symbol's bullet is
// U+F0B7), and which only the symbol font itself draws; where it is not
// installed they show as boxes. The editor holds such a bullet as the
// Unicode character it looks like, in a run marked so, and saves it back as
// the file had it.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace symbol_bullets {

// The symbol fonts whose bullets are known.
enum class Font : std::uint8_t { None, Symbol, Wingdings };
// The font whose bullets a run in `face` may hold: Wingdings' in Wingdings,
// Symbol's in any other face. Files also give Symbol's bullet in a text face
// (a list label written with Symbol as only an associated font), which has
// no glyph for a private-use character either.
Font fontOf(std::string_view face);

// `text` with the bullets of `font` as their look-alikes; an empty string
// where nothing is to be shown otherwise, which is also the case when the
// text holds a look-alike already (it could not be told apart on saving).
QString shown(std::u16string_view text, Font font);

// The text of a run marked as shown(), with the font's own characters back.
std::u16string saved(std::u16string_view text, Font font);

} // namespace symbol_bullets
