// The reader proper: runs the tokens of one RTF document through an explicit
// stack of group states and reports the document's content to a Sink.
#pragma once

#include "rtf/format_resolver.h"
#include "rtf/group_state.h"
#include "rtf/list_table_reader.h"
#include "rtf/sink.h"
#include "rtf/style_sheet.h"
#include "rtf/text_output.h"
#include "rtf/tokenizer.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace rtf {

class Parser {
public:
    // `data` must start as RTF (looksLikeRtf) and outlive the parser.
    Parser(std::string_view data, Sink &sink);

    // Reads to the end of the outer group or of the data, whichever comes
    // first, and ends the document on the sink.
    void run();

    // The same in steps: reads on until at least `bytes` more of the data
    // are taken (a step ends after a token or a piece of text, so it may
    // take a little more) or the document has ended; returns whether any
    // is left to read. The sink gets the same calls however the reading is
    // cut into steps.
    bool runFor(std::size_t bytes);

    // Bytes of the data taken so far. The reader never goes back: what lies
    // before this is not read again.
    std::size_t position() const { return tokenizer_.position(); }

private:
    // Groups deeper than this share the state of the deepest one; real files
    // reach a few thousand levels.
    static constexpr std::size_t kMaxDepth = 10000;
    // Distinct states kept for groups beyond kMaxDepth (each about a hundred
    // bytes); past it, as a last defence of memory, groups share the state.
    static constexpr std::size_t kMaxDeepStates = std::size_t(1) << 20;
    struct DeepState {
        GroupState state;   // what the groups started from
        std::size_t groups; // groups in a row that started from it
    };

    GroupState &state() { return stack_.back(); }
    bool bodyTextFollows();
    void handle(const Token &token);
    void openGroup();
    void closeGroup();
    void saveDeepState();
    void restoreDeepState();
    void controlWord(const Token &token);
    void apply(const ControlWord &word, const Token &token);
    void applyInFontTable(const ControlWord &word, const Token &token);
    void applyInStyleSheet(const ControlWord &word, const Token &token);
    void applyStyle(StyleSheet::Kind kind, int number, bool characters, bool paragraph);
    void applyCharacter(const ControlWord &word, const Token &token);
    void applyParagraph(const ControlWord &word, const Token &token);
    void applyListWord(ListWord word, const Token &token);
    void takeNumbering();
    const ParaFormat &finished(const ParaFormat &format);
    ListRef labelNumbering();
    void endCell(const ParaFormat &format);
    void endRowParagraph();
    void controlSymbol(std::uint8_t symbol);
    void text(std::string_view data);
    void bodyBytes(const Token &token);
    void hexByte(const Token &token);
    void unicode(int value);
    void character(char16_t unit);
    void controlCharacter(char16_t unit);

    Tokenizer tokenizer_;
    FormatResolver formats_;
    StyleSheet styles_;
    ListTableReader lists_;
    TextOutput output_;
    std::vector<GroupState> stack_; // the state of each open group; [0] is outside all groups
    std::vector<DeepState> deep_;   // for the groups open beyond kMaxDepth, innermost last
    std::size_t shared_depth_ = 0;  // groups open beyond those, sharing the deepest state
    std::size_t skipped_depth_ = 0; // groups open inside a skipped group
    int fallback_left_ = 0;         // units still to skip after a \uN
    bool group_start_ = false;      // nothing has come since the last '{'
    bool ignorable_ = false;        // {\* seen: an unknown word next skips the group
    int footnotes_ = 0;             // footnote marks met in the body
    // A row is one paragraph: it takes the format of its longest cell.
    ParaFormat row_format_;            // the format of the longest cell ended so far in the paragraph
    std::size_t row_cell_units_ = 0;   // that cell's units of text
    std::size_t cell_start_ = 0;       // where in the paragraph the current cell's text starts
    bool row_has_cell_ = false;        // row_format_ holds a cell's format
    TabKind tab_kind_ = TabKind::Left; // the kind that a word gave the next \tx
    std::size_t label_depth_ = 0;      // the depth of the open \pntext or \listtext group; 0 for none
    bool label_at_start_ = false;      // that label began the paragraph
    int label_tabs_ = 0;               // the tabs of the paragraph's list label; 0 for none
    ListRef label_numbering_;          // what labelNumbering() gave last
    ParaFormat finished_;              // what finished() gave last, where it made a copy
    bool done_ = false;                // the outer group has closed, or the data ended
    bool ended_ = false;               // the sink has had endDocument()
};

} // namespace rtf
