#include "rtf/list_table_reader.h"

#include <algorithm>

namespace rtf {

void ListTableReader::word(ListWord word, int value, std::size_t depth)
{
    const bool in_level = level_depth_ != 0;
    switch (word) {
    case ListWord::List:
        list_depth_ = depth;
        definition_ = ListDefinition{};
        list_id_ = 0;
        break;
    case ListWord::Level:
        if (list_depth_ == 0)
            break;
        level_depth_ = depth;
        level_ = ListLevel{};
        text_.clear();
        break;
    case ListWord::LevelText:
        if (in_level) {
            text_depth_ = depth;
            text_.clear();
        }
        break;
    case ListWord::LevelNumbers:
        if (in_level) {
            numbers_depth_ = depth;
            level_.numbers.clear();
        }
        break;
    case ListWord::Override:
        override_depth_ = depth;
        override_list_id_ = 0;
        override_number_ = 0;
        break;
    case ListWord::ListId:
        if (override_depth_ != 0)
            override_list_id_ = value;
        else if (list_depth_ != 0)
            list_id_ = value;
        break;
    case ListWord::ListNumber:
        if (override_depth_ != 0)
            override_number_ = value;
        break;
    case ListWord::Hybrid: definition_.hybrid = true; break;
    case ListWord::Simple: definition_.hybrid = false; break;
    case ListWord::NumberStyle:
        if (in_level)
            level_.number_style = value;
        break;
    case ListWord::StartAt:
        if (in_level)
            level_.start_at = value;
        break;
    case ListWord::Follow:
        if (in_level)
            level_.follow = value;
        break;
    case ListWord::LevelAlignment:
        if (in_level)
            level_.alignment = value;
        break;
    case ListWord::Legal:
        if (in_level)
            level_.legal = value != 0;
        break;
    case ListWord::NoRestart:
        if (in_level)
            level_.no_restart = value != 0;
        break;
    case ListWord::LevelNumber: break;
    }
}

void ListTableReader::setParagraphFont(const CharFormat &format)
{
    if (!style_sheet_seen_)
        return;
    definition_.paragraph_font = format.font_name;
    definition_.paragraph_charset = format.charset;
}

void ListTableReader::bytes(std::string_view data)
{
    if (numbers_depth_ != 0) {
        for (char c : data)
            if (c != ';')
                level_.numbers += c;
    } else if (text_depth_ != 0) {
        for (char c : data)
            text_.push_back({static_cast<char16_t>(static_cast<std::uint8_t>(c)), true});
    }
}

void ListTableReader::unit(char16_t unit)
{
    if (text_depth_ != 0 && numbers_depth_ == 0)
        text_.push_back({unit, false});
}

void ListTableReader::groupClosing(std::size_t depth, const GroupState &group)
{
    if (depth == text_depth_) {
        text_depth_ = 0;
    } else if (depth == numbers_depth_) {
        numbers_depth_ = 0;
    } else if (depth == level_depth_) {
        endLevel(group);
        level_depth_ = 0;
    } else if (depth == list_depth_) {
        definitions_[list_id_] = std::make_shared<const ListDefinition>(std::move(definition_));
        definition_ = ListDefinition{};
        list_depth_ = 0;
    } else if (depth == override_depth_) {
        auto found = definitions_.find(override_list_id_);
        if (found != definitions_.end())
            lists_[override_number_] = ListRef(std::make_shared<const List>(List{found->second}));
        override_depth_ = 0;
    }
}

// The level's text in its font's code page, without the length that
// leads it; its label format, from the words the level's group gave.
void ListTableReader::endLevel(const GroupState &group)
{
    const CharState &chars = group.chars;
    // Other programs read the bytes of a label in a symbol font as
    // windows-1252, not as the font's own characters: "\\'b7" is a middle
    // dot there, not Symbol's bullet. The label keeps what they show.
    const CodePage &page = formats_.codePage(chars);
    level_.text = decodedText(page.number() == kSymbolCodePage ? CodePage::get(kFallbackCodePage) : page);
    const CharFormat &format = formats_.format(chars);
    if (style_sheet_seen_ || chars.latin_font != CharState::kDefaultFont) {
        level_.font_name = format.font_name;
        level_.charset = format.charset;
    }
    if (chars.color != 0)
        level_.color = format.color;
    level_.size_half_points = chars.size_half_points;
    level_.bold = chars.bold;
    level_.italic = chars.italic;
    level_.underline = chars.underline;
    const ParaFormat &paragraph = group.paragraph;
    level_.left_indent = paragraph.left_indent;
    level_.first_line_indent = paragraph.first_line_indent;
    level_.tab = paragraph.tabs.empty() ? 0 : paragraph.tabs.begin()->position;
    definition_.levels.push_back(std::move(level_));
    level_ = ListLevel{};
}

std::u16string ListTableReader::decodedText(const CodePage &page) const
{
    // The length and the placeholders, bytes below 0x20, are numbers in
    // any code page.
    std::u16string text;
    for (const Piece &piece : text_)
        text += piece.byte && piece.unit >= 0x20 ? page.single(static_cast<std::uint8_t>(piece.unit)) : piece.unit;
    if (text.empty())
        return text;
    // The first unit is the length.
    std::size_t length = std::min<std::size_t>(text.front(), text.size() - 1);
    return text.substr(1, length);
}

ListRef ListTableReader::list(int number) const
{
    auto found = lists_.find(number);
    return found == lists_.end() ? ListRef() : found->second;
}

} // namespace rtf
