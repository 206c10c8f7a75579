// The lists of a document as its \listtable and \listoverridetable describe
// them: how each level's label looks, so that a written file makes other
// programs draw the labels the original made them draw. A paragraph of a
// list points at it (ParaFormat::list); every paragraph of one list shares
// the same description.
#pragma once

#include "rtf/format.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rtf {

// One level of a list: its number, the text around it, its label's format.
struct ListLevel {
    // Each level number of the label, as \levelnfc gives it: 0 decimal,
    // 1 and 2 upper and lower roman, 3 and 4 upper and lower letters,
    // 23 a bullet, 255 none; other values are kept as they come.
    int number_style = 0;
    int start_at = 1;        // \levelstartat: the first item's number
    int follow = 0;          // \levelfollow: 0 a tab after the label, 1 a space, 2 nothing
    int alignment = 0;       // \leveljc: 0 left, 1 centred, 2 right
    bool legal = false;      // \levellegal: the numbers of higher levels are shown in decimal
    bool no_restart = false; // \levelnorestart: a higher level's item does not restart it
    // \leveltext without its length: the label, where a unit below 9 stands
    // for the number of that level.
    std::u16string text;
    // \levelnumbers: the 1-based places in `text` of those units.
    std::string numbers;
    // The label's format: the level's own over the default paragraph style's.
    std::string font_name; // empty: none, other programs choose
    int charset = kDefaultCharset;
    int size_half_points = 24; // 0 in a paragraph numbering that gives none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color; // automatic: none
    // The indents that the level gives its paragraphs, in twips, and the
    // tab stop after the label (0 for none).
    int left_indent = 0;
    int first_line_indent = 0;
    int tab = 0;

    friend bool operator==(const ListLevel &, const ListLevel &) = default;
};

// The kinds of a paragraph numbering beside the levels of an outline, as
// RTF counts them: a number (\pnlvlbody), a bullet (\pnlvlblt), no label
// (\pnlvlcont).
inline constexpr int kNumberingBody = 10;
inline constexpr int kNumberingBullet = 11;
inline constexpr int kNumberingContinue = 12;

// ListLevel's number styles of a bullet and of no number.
inline constexpr int kBulletStyle = 23;
inline constexpr int kNoNumberStyle = 255;

// What an old-style paragraph numbering, {\*\pn ...}, says beside its one
// level: such a list is written back as those words on each paragraph.
struct ParagraphNumbering {
    // \pnlvlN: 1 to 9 a level of an outline, else one of these.
    int kind = kNumberingBody;
    int indent = 0;    // \pnindent: twips from the left indent to the text
    int space = 0;     // \pnsp: twips from the label to the text
    bool hang = false; // \pnhang: the label hangs in the first line's indent

    friend bool operator==(const ParagraphNumbering &, const ParagraphNumbering &) = default;
};

// A \list of the list table: its levels, shared by the lists that use it.
struct ListDefinition {
    bool hybrid = false;           // \listhybrid: nine levels that restart one another
    std::vector<ListLevel> levels; // one (\listsimple) or nine
    // The font of the file's default paragraph style (empty for none):
    // other programs draw a label in it where they replace its level's
    // font, a symbol font's.
    std::string paragraph_font;
    int paragraph_charset = kDefaultCharset;
    // The colour of that style (automatic for none), which other programs
    // draw every label in: they take no colour of a level's own.
    Color paragraph_color;
    // Set for a paragraph's own numbering, which is in no list table.
    std::optional<ParagraphNumbering> paragraph_numbering;

    friend bool operator==(const ListDefinition &, const ListDefinition &) = default;
};

// A list that paragraphs name with \lsN: an override of the list table's
// definition. Lists of one definition number their items on from each other.
struct List {
    std::shared_ptr<const ListDefinition> definition; // never null

    friend bool operator==(const List &a, const List &b)
    {
        return a.definition == b.definition || *a.definition == *b.definition;
    }
};

} // namespace rtf
