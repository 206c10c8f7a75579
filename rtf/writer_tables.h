// The fonts and colours that a writer's runs use, numbered in the order of
// first use, as the header's \fonttbl and \colortbl list them.
#pragma once

#include "rtf/format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

struct FontKey {
    std::string name; // UTF-8
    int charset;
};

class WriterTables {
public:
    // The \f number of the font of `format` (its name and charset); a font
    // met for the first time gets the next number. kNoFont for a format
    // without a font name: such text is written in no font, and readers
    // show it in their own default font.
    static constexpr int kNoFont = -1;
    int fontNumber(const CharFormat &format) { return fontNumber(format.font_name, format.charset); }
    int fontNumber(std::string_view name, int charset);
    bool usesNoFont() const { return uses_no_font_; }

    // The \cf number of `color`: 0 for automatic, else its place in colors()
    // plus one; a colour met for the first time is added.
    int colorNumber(const Color &color);

    const std::vector<FontKey> &fonts() const { return fonts_; }
    const std::vector<Color> &colors() const { return colors_; }

private:
    // Fonts are looked up by a view of the run's name, without a copy.
    struct FontView {
        std::string_view name;
        int charset;
    };
    struct FontHash {
        using is_transparent = void;
        std::size_t operator()(FontView font) const;
        std::size_t operator()(const FontKey &font) const { return (*this)(FontView{font.name, font.charset}); }
    };
    struct FontEqual {
        using is_transparent = void;
        bool operator()(FontView a, FontView b) const { return a.charset == b.charset && a.name == b.name; }
        bool operator()(const FontKey &a, FontView b) const { return (*this)(FontView{a.name, a.charset}, b); }
        bool operator()(FontView a, const FontKey &b) const { return (*this)(a, FontView{b.name, b.charset}); }
        bool operator()(const FontKey &a, const FontKey &b) const { return (*this)(a, FontView{b.name, b.charset}); }
    };

    std::vector<FontKey> fonts_; // index = \f number
    std::vector<Color> colors_;  // index + 1 = \cf number
    std::unordered_map<FontKey, int, FontHash, FontEqual> font_numbers_;
    std::unordered_map<std::uint32_t, int> color_numbers_; // key 0xRRGGBB
    int last_font_ = -1;                                   // what fontNumber() gave last, asked for most often
    bool uses_no_font_ = false;                            // fontNumber() gave kNoFont
};

} // namespace rtf
