#include "rtf/list_table_reader.h"

#include <algorithm>

namespace rtf {
namespace {

bool isNumberPlace(char16_t unit) { return unit < 9; }

} // namespace

void ListTableReader::word(ListWord word, int value, std::size_t depth)
{
    if (word >= ListWord::Numbering) {
        numberingWord(word, value, depth);
        return;
    }
    const bool in_level = level_depth_ != 0;
    switch (word) {
    case ListWord::List:
        list_depth_ = depth;
        definition_ = ListDefinition{};
        list_id_ = 0;
        break;
    case ListWord::Level:
        if (list_depth_ == 0 && level_override_depth_ == 0)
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
        // An override begun inside another's \lfolevel ends that level:
        // what comes is for the new override's levels, which are none yet.
        override_depth_ = depth;
        override_list_id_ = 0;
        override_number_ = 0;
        level_overrides_.clear();
        level_override_depth_ = 0;
        override_start_ = false;
        break;
    case ListWord::OverrideLevel:
        if (override_depth_ != 0) {
            level_override_depth_ = depth;
            level_overrides_.emplace_back();
            override_start_ = false;
        }
        break;
    case ListWord::OverrideStart: override_start_ = level_override_depth_ != 0; break;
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
        else if (override_start_)
            level_overrides_.back().start = value;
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
    default: break;
    }
}

// The default paragraph style is one for the whole file: every list, and
// every level that names no font of its own, takes the font that the first
// \list or \listlevel found for it, as a written file can give only one.
void ListTableReader::setStyleFont(ListWord opened, const CharFormat &format)
{
    if (!paragraph_font_)
        paragraph_font_ = style_sheet_seen_ ? ParagraphFont{format.font_name, format.charset, format.color}
                                            : ParagraphFont{std::string(), kDefaultCharset, Color{}};
    if (opened == ListWord::List) {
        definition_.paragraph_font = paragraph_font_->name;
        definition_.paragraph_charset = paragraph_font_->charset;
        definition_.paragraph_color = paragraph_font_->color;
    } else if (style_sheet_seen_ && level_depth_ != 0) {
        level_.font_name = paragraph_font_->name;
        level_.charset = paragraph_font_->charset;
    }
}

void ListTableReader::bytes(std::string_view data)
{
    if (before_depth_ != 0 || after_depth_ != 0) {
        for (char c : data)
            (after_depth_ != 0 ? after_ : before_)
                .push_back({static_cast<char16_t>(static_cast<std::uint8_t>(c)), true});
    } else if (numbers_depth_ != 0) {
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
    if (before_depth_ != 0 || after_depth_ != 0)
        (after_depth_ != 0 ? after_ : before_).push_back({unit, false});
    else if (text_depth_ != 0 && numbers_depth_ == 0)
        text_.push_back({unit, false});
}

void ListTableReader::groupClosing(std::size_t depth, const GroupState &group)
{
    if (depth == before_depth_) {
        before_depth_ = 0;
    } else if (depth == after_depth_) {
        after_depth_ = 0;
    } else if (depth == numbering_depth_) {
        endNumbering();
        numbering_depth_ = 0;
    } else if (depth == text_depth_) {
        text_depth_ = 0;
    } else if (depth == numbers_depth_) {
        numbers_depth_ = 0;
    } else if (depth == level_depth_) {
        endLevel(group);
        level_depth_ = 0;
    } else if (depth == level_override_depth_) {
        level_override_depth_ = 0;
        override_start_ = false;
    } else if (depth == list_depth_) {
        definitions_[list_id_] = std::make_shared<const ListDefinition>(std::move(definition_));
        definition_ = ListDefinition{};
        list_depth_ = 0;
    } else if (depth == override_depth_) {
        endOverride();
        override_depth_ = 0;
    }
}

// The level's text in its font's code page, without the length that
// leads it; its label format, from the words the level's group gave.
void ListTableReader::endLevel(const GroupState &group)
{
    const CharState &chars = group.chars;
    const std::u16string text = decodedText(text_, labelPage(chars));
    // The first unit is the length: a number as it comes, also as a byte
    // past 0x7f, which the code page would make a character. A written file
    // gives it in one byte, so a level has no more text than that says.
    if (!text.empty()) {
        const std::size_t length = std::min<std::size_t>(text_.front().unit, 0xFF);
        level_.text = text.substr(1, std::min(length, text.size() - 1));
    }
    const CharFormat &format = formats_.format(chars);
    // Under a style sheet, a font without a name is none of the level's
    // own: the label stays in the style's, which a written file can name.
    const bool own_font = style_sheet_seen_ ? !format.font_name.empty() : chars.latin_font != CharState::kDefaultFont;
    if (own_font) {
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
    if (level_override_depth_ != 0)
        level_overrides_.back().level = std::move(level_);
    else
        definition_.levels.push_back(std::move(level_));
    level_ = ListLevel{};
}

// An override names its list's definition, and may change levels of it:
// then it is a definition of its own, which also stands where the file's
// list table lacks the one it names.
void ListTableReader::endOverride()
{
    auto found = definitions_.find(override_list_id_);
    if (level_overrides_.empty()) {
        if (found != definitions_.end())
            lists_[override_number_] = ListRef(List{found->second});
        return;
    }
    ListDefinition definition = found != definitions_.end() ? *found->second : ListDefinition{};
    if (found == definitions_.end() && paragraph_font_) {
        definition.paragraph_font = paragraph_font_->name;
        definition.paragraph_charset = paragraph_font_->charset;
        definition.paragraph_color = paragraph_font_->color;
    }
    for (std::size_t i = 0; i < level_overrides_.size(); ++i) {
        LevelOverride &change = level_overrides_[i];
        if (!change.level && !change.start)
            continue;
        if (definition.levels.size() <= i)
            definition.levels.resize(i + 1, blankLevel());
        if (change.level)
            definition.levels[i] = std::move(*change.level);
        if (change.start)
            definition.levels[i].start_at = *change.start;
    }
    lists_[override_number_] = ListRef(List{std::make_shared<const ListDefinition>(std::move(definition))});
}

// A level that an override adds with nothing but its start: as an empty
// \listlevel reads, in the paragraph font under a style sheet.
ListLevel ListTableReader::blankLevel() const
{
    ListLevel level;
    if (style_sheet_seen_ && paragraph_font_) {
        level.font_name = paragraph_font_->name;
        level.charset = paragraph_font_->charset;
    }
    return level;
}

// Other programs read the bytes of a label in a symbol font as
// windows-1252, not as the font's own characters: "\\'b7" is a middle dot
// there, not Symbol's bullet. The label keeps what they show.
const CodePage &ListTableReader::labelPage(const CharState &chars)
{
    const CodePage &page = formats_.codePage(chars);
    return page.number() == kSymbolCodePage ? CodePage::get(kFallbackCodePage) : page;
}

std::u16string ListTableReader::decodedText(const std::vector<Piece> &pieces, const CodePage &page)
{
    // The length and the placeholders, bytes below 0x20, are numbers in
    // any code page.
    std::u16string text;
    for (const Piece &piece : pieces)
        text += piece.byte && piece.unit >= 0x20 ? page.single(static_cast<std::uint8_t>(piece.unit)) : piece.unit;
    return text;
}

ListRef ListTableReader::list(int number) const
{
    auto found = lists_.find(number);
    return found == lists_.end() ? ListRef() : found->second;
}

// A word of a {\\*\\pn} group, or the word that opens it.
void ListTableReader::numberingWord(ListWord word, int value, std::size_t depth)
{
    if (word == ListWord::Numbering) {
        numbering_depth_ = depth;
        numbering_level_ = ListLevel{};
        numbering_level_.size_half_points = 0;
        numbering_ = ParagraphNumbering{};
        numbering_font_ = CharState::kDefaultFont;
        numbering_color_ = 0;
        before_.clear();
        after_.clear();
        return;
    }
    if (numbering_depth_ == 0)
        return;
    ListLevel &level = numbering_level_;
    switch (word) {
    case ListWord::NumberingLevel: numbering_.kind = std::clamp(value, 1, 9); break;
    case ListWord::NumberingBody: numbering_.kind = kNumberingBody; break;
    case ListWord::NumberingBullet: numbering_.kind = kNumberingBullet; break;
    case ListWord::NumberingContinue: numbering_.kind = kNumberingContinue; break;
    case ListWord::NumberingDecimal: level.number_style = 0; break;
    case ListWord::NumberingUpperRoman: level.number_style = 1; break;
    case ListWord::NumberingLowerRoman: level.number_style = 2; break;
    case ListWord::NumberingUpperLetter: level.number_style = 3; break;
    case ListWord::NumberingLowerLetter: level.number_style = 4; break;
    case ListWord::NumberingOrdinal: level.number_style = 5; break;
    case ListWord::NumberingCardinal: level.number_style = 6; break;
    case ListWord::NumberingOrdinalText: level.number_style = 7; break;
    case ListWord::NumberingStart: level.start_at = value; break;
    case ListWord::NumberingIndent: numbering_.indent = value; break;
    case ListWord::NumberingSpace: numbering_.space = value; break;
    case ListWord::NumberingHang: numbering_.hang = value != 0; break;
    case ListWord::NumberingFont: numbering_font_ = value; break;
    case ListWord::NumberingSize: level.size_half_points = std::max(0, value); break;
    case ListWord::NumberingBold: level.bold = value != 0; break;
    case ListWord::NumberingItalic: level.italic = value != 0; break;
    case ListWord::NumberingUnderline: level.underline = value != 0; break;
    case ListWord::NumberingColor: numbering_color_ = value; break;
    case ListWord::NumberingLeft: level.alignment = 0; break;
    case ListWord::NumberingCenter: level.alignment = 1; break;
    case ListWord::NumberingRight: level.alignment = 2; break;
    case ListWord::NumberingTextBefore:
        before_depth_ = depth;
        before_.clear();
        break;
    case ListWord::NumberingTextAfter:
        after_depth_ = depth;
        after_.clear();
        break;
    default: break;
    }
}

// A {\\*\\pn} group has closed: its numbering is a list of one level, the
// label's text that before the number, the number, and that after it.
void ListTableReader::endNumbering()
{
    CharState chars;
    if (numbering_font_ != CharState::kDefaultFont)
        setFont(chars, numbering_font_);
    chars.color = numbering_color_;
    const CharFormat &format = formats_.format(chars);
    ListLevel level = std::move(numbering_level_);
    if (numbering_font_ != CharState::kDefaultFont) {
        level.font_name = format.font_name;
        level.charset = format.charset;
    }
    level.color = format.color;
    const CodePage &page = labelPage(chars);
    std::u16string before = decodedText(before_, page);
    if (numbering_.kind == kNumberingBullet) {
        level.number_style = kBulletStyle;
        level.text = std::move(before);
    } else if (numbering_.kind == kNumberingContinue) {
        level.number_style = kNoNumberStyle;
    } else {
        // A unit that stands for a level's number in a level's text is no
        // character of a label: in the text around the number it would be
        // taken for the number's place.
        std::u16string after = decodedText(after_, page);
        std::erase_if(before, isNumberPlace);
        std::erase_if(after, isNumberPlace);
        level.numbers = std::string(1, static_cast<char>(std::min<std::size_t>(before.size() + 1, 0xFF)));
        level.text = before + u'\0' + after;
    }
    ListDefinition definition;
    definition.levels.push_back(std::move(level));
    definition.paragraph_numbering = numbering_;
    if (!numbering_done_ || !(*(*numbering_done_).definition == definition))
        numbering_done_ = ListRef(List{std::make_shared<const ListDefinition>(std::move(definition))});
    numbering_taken_ = false;
}

ListRef ListTableReader::takeNumbering()
{
    if (numbering_taken_)
        return {};
    numbering_taken_ = true;
    return numbering_done_;
}

} // namespace rtf
