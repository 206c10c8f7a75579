// The reader's side of a document's lists: the levels of each \list of the
// \listtable, the \lsN numbers that \listoverridetable gives them, and the
// list that a paragraph's \lsN names.
#pragma once

#include "rtf/associated_fonts.h"
#include "rtf/control_words.h"
#include "rtf/format_resolver.h"
#include "rtf/group_state.h"
#include "rtf/list_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

class ListTableReader {
public:
    explicit ListTableReader(FormatResolver &formats) : formats_(formats) { }

    // A word of the list tables with its number (1 where it has none), in
    // the group open at `depth`.
    void word(ListWord word, int value, std::size_t depth);

    // Text of the list tables: bytes in the code page of the font of the
    // level they are in, and UTF-16 units (\uN, \bullet ...).
    void bytes(std::string_view data);
    void unit(char16_t unit);

    // The default paragraph style's font and colour, which the \list or
    // \listlevel that `opened` just began starts in; kept only in a file
    // with a style sheet, and only as the first \list or \listlevel found
    // them.
    void setStyleFont(ListWord opened, const CharFormat &format);

    // Other programs draw a label whose level and style name no font in the
    // document's default font only in a file with a style sheet.
    void setStyleSheetSeen() { style_sheet_seen_ = true; }

    // The group open at `depth`, in state `group`, is closing: what it
    // described is complete. A level's label takes the format that its
    // group's state holds at its end.
    void groupClosing(std::size_t depth, const GroupState &group);

    // The list that override \lsN describes; empty for one the file lacks.
    ListRef list(int number) const;

    // The numbering of the {\*\pn} group that closed last, once: a list of
    // its own, shared with the paragraph before where that had the same.
    ListRef takeNumbering();

private:
    // Level text as it comes: a byte is decoded once the level's font is known.
    struct Piece {
        char16_t unit;
        bool byte;
    };
    void endLevel(const GroupState &group);
    void endOverride();
    ListLevel blankLevel() const;
    void numberingWord(ListWord word, int value, std::size_t depth);
    void endNumbering();
    const CodePage &labelPage(const CharState &chars);
    static std::u16string decodedText(const std::vector<Piece> &text, const CodePage &page);

    FormatResolver &formats_;
    std::size_t list_depth_ = 0, level_depth_ = 0, text_depth_ = 0, numbers_depth_ = 0, override_depth_ = 0;
    ListDefinition definition_; // the \list being read
    int list_id_ = 0;
    ListLevel level_; // the \listlevel being read
    std::vector<Piece> text_;
    int override_list_id_ = 0, override_number_ = 0;
    // The override's \lfolevel groups: each one's level, as the override
    // gives it whole, or its start; in the order of the levels.
    struct LevelOverride {
        std::optional<ListLevel> level;
        std::optional<int> start;
    };
    std::vector<LevelOverride> level_overrides_;
    std::size_t level_override_depth_ = 0;
    bool override_start_ = false; // \listoverridestartat came in the \lfolevel
    bool style_sheet_seen_ = false;
    // The paragraph font and colour that the first \list or \listlevel found.
    struct ParagraphFont {
        std::string name;
        int charset;
        Color color;
    };
    std::optional<ParagraphFont> paragraph_font_;
    std::unordered_map<int, std::shared_ptr<const ListDefinition>> definitions_; // by \listid
    std::unordered_map<int, ListRef> lists_;                                     // by \ls
    // The {\*\pn} group being read: where it and its text groups opened,
    // its level, its font (\pnf), its text before and after the number.
    std::size_t numbering_depth_ = 0, before_depth_ = 0, after_depth_ = 0;
    ListLevel numbering_level_;
    ParagraphNumbering numbering_;
    int numbering_font_ = CharState::kDefaultFont;
    int numbering_color_ = 0;
    std::vector<Piece> before_, after_;
    ListRef numbering_done_; // the last numbering read, kept for the next paragraph's
    bool numbering_taken_ = true;
};

} // namespace rtf
