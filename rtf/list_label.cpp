/*
 * Turns a plain label into a one-level numbering, and a numbering into the {\*\pn ...} words of a
 * paragraph. numberingOfLabel() builds the list; numberingWords() reads its definition and first
 * level, and appends kind, format, start, indents and texts in turn. The two agree on the level's
 * text, in which a unit below 9 marks the number's place. The writer's tables are used only to
 * number the label's font and colour.
 */
#include "rtf/list_label.h"

#include <cstdint>
#include <string_view>

namespace rtf {
namespace {

using namespace std::string_view_literals;

} // namespace

void appendLabelText(std::u16string_view text, std::string &out)
{
    for (char16_t unit : text) {
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + '?';
        }
    }
}

namespace {

// Whether `label` is a number followed by '.' or ')': its number style
// (ListLevel's: decimal, upper or lower letter) and first value; style -1
// for any other label.
struct Numbering {
    int style = -1;
    int start = 0;
    char16_t after = 0;
};

Numbering numberingOf(std::u16string_view label)
{
    // A lone "." or ")" has no number before it and becomes a bullet; the size test also keeps
    // back() off an empty view.
    if (label.size() < 2 || (label.back() != u'.' && label.back() != u')'))
        return {};
    std::u16string_view number = label.substr(0, label.size() - 1);
    // A single letter counts as a letter, never as a roman numeral: "i." is style 4 starting at 9.
    if (number.size() == 1 && number[0] >= u'a' && number[0] <= u'z')
        return {4, number[0] - u'a' + 1, label.back()};
    if (number.size() == 1 && number[0] >= u'A' && number[0] <= u'Z')
        return {3, number[0] - u'A' + 1, label.back()};
    // Four digits at most keep the value within 9999; "12345." becomes a bullet.
    if (number.size() > 4)
        return {};
    int value = 0;
    for (char16_t digit : number) {
        if (digit < u'0' || digit > u'9')
            return {};
        value = value * 10 + (digit - u'0');
    }
    return {0, value, label.back()};
}

// The word of a number style of ListLevel's.
const char *numberStyleWord(int style)
{
    switch (style) {
    case 1: return "\\pnucrm";
    case 2: return "\\pnlcrm";
    case 3: return "\\pnucltr";
    case 4: return "\\pnlcltr";
    case 5: return "\\pnord";
    case 6: return "\\pncard";
    case 7: return "\\pnordt";
    default: return "\\pndec";
    }
}

// The words of what a numbering's label is: its kind and number style.
void appendKind(const ParagraphNumbering &numbering, const ListLevel &level, std::string &out)
{
    // Bullets and unnumbered items return before the number style word; outline levels 1 to 9 take
    // the default case and get one.
    switch (numbering.kind) {
    case kNumberingBullet: out += "\\pnlvlblt"; return;
    case kNumberingContinue: out += "\\pnlvlcont"; return;
    case kNumberingBody: out += "\\pnlvlbody"; break;
    default: out += "\\pnlvl" + std::to_string(numbering.kind); break;
    }
    out += numberStyleWord(level.number_style);
}

// The words of the label's format.
void appendFormat(const ListLevel &level, WriterTables &tables, std::string &out)
{
    if (!level.font_name.empty()) {
        CharFormat font;
        font.font_name = level.font_name;
        font.charset = level.charset;
        out += "\\pnf" + std::to_string(tables.fontNumber(font));
    }
    // 0 means that no size was given, so none is written.
    if (level.size_half_points > 0)
        out += "\\pnfs" + std::to_string(level.size_half_points);
    if (level.bold)
        out += "\\pnb";
    if (level.italic)
        out += "\\pni";
    if (level.underline)
        out += "\\pnul";
    if (!level.color.automatic)
        out += "\\pncf" + std::to_string(tables.colorNumber(level.color));
    if (level.alignment == 1)
        out += "\\pnqc";
    else if (level.alignment == 2)
        out += "\\pnqr";
}

// {\pntxtb ...} and {\pntxta ...}: the label's text before and after its
// number, or all of a bullet's.
void appendTexts(const ParagraphNumbering &numbering, const ListLevel &level, std::string &out)
{
    std::u16string_view text = level.text;
    std::u16string_view after;
    if (numbering.kind != kNumberingBullet) {
        // The set starts with a null unit, so it must be a string view: as a plain pointer it
        // would end there and match nothing. "(", 0, ")" splits into "(" before and ")" after.
        const std::size_t number = text.find_first_of(u"\x00\x01\x02\x03\x04\x05\x06\x07\x08"sv);
        if (number != text.npos) {
            after = text.substr(number + 1);
            text = text.substr(0, number);
        }
    }
    if (!text.empty()) {
        // The space ends the control word and is no part of the label's text.
        out += "{\\pntxtb ";
        appendLabelText(text, out);
        out += '}';
    }
    if (!after.empty()) {
        out += "{\\pntxta ";
        appendLabelText(after, out);
        out += '}';
    }
}

} // namespace

std::string numberingWords(const List &list, WriterTables &tables)
{
    const ListDefinition &definition = *list.definition;
    if (!definition.paragraph_numbering || definition.levels.empty())
        return {};
    const ParagraphNumbering &numbering = *definition.paragraph_numbering;
    const ListLevel &level = definition.levels.front();
    std::string out = "{\\*\\pn";
    appendKind(numbering, level, out);
    appendFormat(level, tables, out);
    // A numbered item states its start even when it is 1; a bullet does so only when it differs.
    if (numbering.kind != kNumberingBullet || level.start_at != 1)
        out += "\\pnstart" + std::to_string(level.start_at);
    out += "\\pnindent" + std::to_string(numbering.indent);
    if (numbering.space != 0)
        out += "\\pnsp" + std::to_string(numbering.space);
    if (numbering.hang)
        out += "\\pnhang";
    appendTexts(numbering, level, out);
    out += '}';
    return out;
}

ListRef numberingOfLabel(std::u16string_view label, const CharFormat &format)
{
    // A label of spaces alone ends up empty: a bullet for which no text group is written.
    while (!label.empty() && label.back() == u' ')
        label.remove_suffix(1);
    while (!label.empty() && label.front() == u' ')
        label.remove_prefix(1);
    ListLevel level;
    // Replaces the level's default of 24, so that appendFormat() writes no size; of `format`, only
    // the font is kept.
    level.size_half_points = 0;
    level.font_name = format.font_name;
    level.charset = format.charset;
    ParagraphNumbering numbering;
    if (const Numbering number = numberingOf(label); number.style >= 0) {
        level.number_style = number.style;
        level.start_at = number.start;
        // Listed as units because a literal would end at the null. "3." gives 0 and '.', with the
        // number at place 1 and a start of 3.
        level.text = {u'\0', number.after};
        level.numbers = "\x01";
    } else {
        numbering.kind = kNumberingBullet;
        level.number_style = kBulletStyle;
        level.text = label;
    }
    ListDefinition definition;
    definition.levels.push_back(std::move(level));
    definition.paragraph_numbering = numbering;
    // Each call makes a new definition, so lists from equal labels match by content, not by
    // pointer.
    return ListRef(List{std::make_shared<const ListDefinition>(std::move(definition))});
}

} // namespace rtf
