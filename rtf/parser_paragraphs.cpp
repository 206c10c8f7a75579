// The parser's share in paragraphs' formats: styles of the style sheet
// applied, the format of a table row's paragraph, and list labels.
#include "rtf/list_label.h"
#include "rtf/parser.h"

#include <algorithm>

namespace rtf {

// The words of a style sheet entry: its number, its base, its formats.
void Parser::applyInStyleSheet(const ControlWord &word, const Token &token)
{
    switch (word.op) {
    case Op::ParagraphStyle: styles_.setNumber(StyleSheet::Kind::Paragraph, parameterOr(token, 0)); break;
    case Op::CharacterStyle: styles_.setNumber(StyleSheet::Kind::Character, parameterOr(token, 0)); break;
    case Op::OtherStyle: styles_.setNumber(StyleSheet::Kind::Other, parameterOr(token, 0)); break;
    case Op::StyleBase: styles_.setBase(parameterOr(token, 0)); break;
    default: styles_.addWord(word, token); break;
    }
}

// Applies the formats of a style to the current group's state, as if its
// words stood here: the character formats, the paragraph formats or both.
void Parser::applyStyle(StyleSheet::Kind kind, int number, bool characters, bool paragraph)
{
    if (styles_.empty())
        return;
    for (const StyleWord &word : styles_.words(kind, number)) {
        Token token = word.token();
        if (characters)
            applyCharacter(*word.word, token);
        if (paragraph)
            applyParagraph(*word.word, token);
    }
}

// A word of the list tables goes to their reader; in the body, \lsN and
// \ilvlN put the paragraph in a list, and a group of the tables met there
// is skipped. A word without its number is on, or names the first.
void Parser::applyListWord(ListWord word, const Token &token)
{
    GroupState &group = state();
    const int value = parameterOr(token, 1);
    if (group.destination == Destination::ListTable) {
        lists_.word(word, value, stack_.size());
        if (word == ListWord::List || word == ListWord::Level) {
            // Other programs draw a label in the default paragraph style's
            // format where its level sets none, and the style's font is the
            // document's default font where it names none.
            group.chars = CharState{};
            group.paragraph = ParaFormat{};
            applyStyle(StyleSheet::Kind::Paragraph, styles_.defaultParagraphStyle(), true, false);
            lists_.setStyleFont(word, formats_.format(group.chars));
        }
        return;
    }
    switch (word) {
    case ListWord::ListNumber:
        // An \ls of no list leaves the paragraph's own numbering ({\*\pn}).
        if (ListRef list = lists_.list(value))
            group.paragraph.list = std::move(list);
        break;
    case ListWord::LevelNumber: group.paragraph.list_level = std::uint8_t(std::clamp(value, 0, 8)); break;
    case ListWord::List:
    case ListWord::Level:
    case ListWord::LevelText:
    case ListWord::LevelNumbers:
    case ListWord::Override:
    case ListWord::OverrideLevel: group.destination = Destination::Skip; break;
    case ListWord::Numbering:
        group.destination = Destination::ListTable;
        lists_.word(word, value, stack_.size());
        break;
    default: break;
    }
}

// A {\*\pn} group that closed numbers the paragraph, unless it is an item
// of a list table's list: the \pn words beside its \ls are for readers
// without list tables.
void Parser::takeNumbering()
{
    ListRef numbering = lists_.takeNumbering();
    ListRef &list = state().paragraph.list;
    if (numbering && (!list || (*list).definition->paragraph_numbering))
        list = std::move(numbering);
}

// The format of a paragraph that ends in `format`, with its list label; the
// next paragraph starts without one. A level (\ilvl) in no list, or in one
// the file does not define, is no level. Most paragraphs have neither and
// end in `format` itself; the others in a copy, valid until the next call.
const ParaFormat &Parser::finished(const ParaFormat &format)
{
    if (label_tabs_ == 0 && (format.list || format.list_level == 0))
        return format;
    finished_ = format;
    if (!finished_.list)
        finished_.list_level = 0;
    finished_.list_label_tabs = label_tabs_;
    if (label_tabs_ > 0 && !finished_.list)
        finished_.list = labelNumbering();
    label_tabs_ = 0;
    return finished_;
}

// The numbering that other programs are told of for the paragraph's label
// where the file gave none; shared with the paragraph before where that
// had the same.
ListRef Parser::labelNumbering()
{
    ListRef numbering = numberingOfLabel(output_.label(), output_.labelFormat());
    if (!(label_numbering_ == numbering))
        label_numbering_ = std::move(numbering);
    return label_numbering_;
}

// A cell ends in `format`: the row's format if it is the longest so far.
void Parser::endCell(const ParaFormat &format)
{
    std::size_t units = output_.paragraphUnits() - cell_start_;
    if (!row_has_cell_ || units > row_cell_units_) {
        row_format_ = format;
        row_cell_units_ = units;
        row_has_cell_ = true;
    }
    output_.cell();
    cell_start_ = output_.paragraphUnits();
}

// The paragraph a row's cells share has ended.
void Parser::endRowParagraph()
{
    row_has_cell_ = false;
    row_cell_units_ = 0;
    cell_start_ = 0;
}

} // namespace rtf
