// The styles of a document's \stylesheet: for each paragraph style (\sN) and
// character style (\csN), the format words of its entry, so that a reader
// applies a style by replaying them, its base's (\sbasedon) first. Files of
// several programs name only the style where a paragraph or run uses one,
// and rely on the reader to apply it.
#pragma once

#include "rtf/control_words.h"
#include "rtf/tokenizer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

// One format word of a style, as the file gives it.
struct StyleWord {
    const ControlWord *word;
    bool has_parameter;
    int parameter;

    Token token() const;
};

class StyleSheet {
public:
    enum class Kind : std::uint8_t { Paragraph, Character, Other };

    // A group opens at `depth` inside the style sheet: it starts an entry
    // unless one is open already (a group nested in an entry).
    void groupOpened(std::size_t depth);
    // A group closes at `depth`: the end of the entry that began there.
    void groupClosing(std::size_t depth);

    // What the words of the entry say of it: its number and kind, its base,
    // its formats. An entry that names no number is paragraph style 0.
    void setNumber(Kind kind, int number);
    void setBase(int number);
    void addWord(const ControlWord &word, const Token &token);
    // Text of the entry: its name, which ends at ';' and with it the entry.
    void nameText(std::string_view text);

    // The paragraph style that other programs take for the default one,
    // which labels are drawn in: style 0, or where the sheet lacks it, the
    // style named Normal; 0 where there is neither.
    int defaultParagraphStyle() const;

    // The format words of style `number` of `kind`, its bases' first; empty
    // for a style the sheet lacks. Valid until the next change of the sheet.
    const std::vector<StyleWord> &words(Kind kind, int number);
    // The sheet has no style yet: words() is empty for every one.
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        Kind kind = Kind::Paragraph;
        int number = 0;
        int base = -1; // -1: none
        std::vector<StyleWord> words;
        std::string name; // its start, enough to tell "Normal"
    };
    static long long keyOf(Kind kind, int number) { return static_cast<long long>(kind) << 32 | unsigned(number); }
    void endEntry();

    std::unordered_map<long long, Entry> entries_;
    std::unordered_map<long long, std::vector<StyleWord>> resolved_; // words() of the styles asked for so far
    Entry current_;
    int normal_style_ = -1;       // the first paragraph style named Normal, -1 for none
    std::size_t entry_depth_ = 0; // 0: no entry open
    bool entry_used_ = false;     // the open entry has words or a name
    std::vector<StyleWord> none_;
};

// Whether `op` is a word of character or paragraph format that a style may carry.
bool isStyleFormat(Op op);

} // namespace rtf
