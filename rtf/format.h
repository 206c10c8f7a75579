// Character and paragraph formats as the RTF reader reports them and the
// writer takes them back. Units are RTF's own: sizes in half-points, indents
// and spacing in twips (1/1440 inch).
#pragma once

#include "rtf/shared_value.h"
#include "rtf/tab_stops.h"

#include <cstdint>
#include <string>

namespace rtf {

// A text colour; `automatic` means the reader's or viewer's default text
// colour (RTF's \cf0 or no \cf at all), and then r, g, b are meaningless.
struct Color {
    bool automatic = true;
    std::uint8_t r = 0, g = 0, b = 0;

    static Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {false, r, g, b}; }
    friend bool operator==(const Color &a, const Color &b)
    {
        return a.automatic == b.automatic && (a.automatic || (a.r == b.r && a.g == b.g && a.b == b.b));
    }
};

// RTF's \fcharset value meaning "use the document's code page".
inline constexpr int kDefaultCharset = 1;

// \super and \sub: raised or lowered text, which word processors also show
// smaller; \nosupersub returns to the baseline.
enum class VerticalAlign : std::uint8_t { Baseline, Superscript, Subscript };

// The format that a run's Latin text has (RTF's \f, \fs, \b, \i), kept
// for a run whose characters are shown otherwise (see CharFormat::latin).
struct LatinFormat {
    std::string font_name; // as CharFormat's
    int charset = kDefaultCharset;
    int size_half_points = 24;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const LatinFormat &, const LatinFormat &) = default;
};

struct CharFormat {
    std::string font_name;         // face name, UTF-8; empty when the file names no font
    int charset = kDefaultCharset; // the font's \fcharset (0 ANSI, 238 Central European, ...)
    int size_half_points = 24;     // \fs: 24 is 12 points, RTF's default
    bool bold = false;
    bool italic = false;
    bool underline = false; // any underline kind (\ul, \uld, \ulwave, ...)
    bool strikeout = false;
    Color color;
    VerticalAlign vertical = VerticalAlign::Baseline;
    int raise_half_points = 0; // \upN raises, \dnN lowers (negative) by N half-points, without shrinking
    // The fields above are what the run's characters are shown in. RTF gives
    // classes of characters formats of their own: Chinese, Japanese and
    // Korean text \dbch's font, other single-byte text \hich's, and
    // right-to-left text \rtlch's \af with its own size, bold and italic
    // (\afs, \ab, \ai). Where a run's characters are shown so and the
    // run's Latin format differs, other programs show the Latin one as the
    // run's Western format, and tell the two apart only by what the file
    // gives for each: `latin` keeps it, so that the writer can give both.
    // Empty where the run's Latin text would look as its characters do.
    SharedValue<LatinFormat> latin;

    friend bool operator==(const CharFormat &, const CharFormat &) = default;
};

struct List; // rtf/list_format.h
// Whether two lists describe the same; defined where List is whole, so
// that formats holding a list compare wherever they are used.
bool sameValue(const List &a, const List &b);

// A paragraph's list: shared by the list's paragraphs, and equal to another
// where the lists they point at describe the same.
using ListRef = SharedValue<List>;

enum class Alignment : std::uint8_t { Left, Center, Right, Justify };

struct ParaFormat {
    Alignment alignment = Alignment::Left;
    // RTF's \ilvlN: the level (0 to 8) of the paragraph in `list`; beside
    // the alignment, where it takes no room of its own.
    std::uint8_t list_level = 0;
    int left_indent = 0;       // twips
    int right_indent = 0;      // twips
    int first_line_indent = 0; // twips, relative to left_indent; may be negative
    int space_before = 0;      // twips
    int space_after = 0;       // twips
    TabStops tabs;
    // A bulleted or numbered paragraph: its text starts with the list's
    // label as the file showed it (RTF's \pntext or \listtext), which ends
    // with the paragraph's list_label_tabs-th tab. 0 for other paragraphs.
    int list_label_tabs = 0;
    // RTF's \lsN: the list the paragraph is an item of, which other
    // programs number; empty for none.
    ListRef list;

    friend bool operator==(const ParaFormat &, const ParaFormat &) = default;
};

} // namespace rtf
