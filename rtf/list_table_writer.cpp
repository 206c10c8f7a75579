/*
 * Turns the lists that paragraphs name into RTF header text in two stages. Calls to number() hand
 * out \ls numbers and, through definitionNumber(), \listid numbers, entering the fonts and colours
 * needed in the caller's WriterTables. Then text() and styleSheet() build their strings from what
 * was gathered, so they cover just the lists numbered before they are called. The style sheet
 * rests on the first definition alone, and its colour also affects how each level is written.
 */
#include "rtf/list_table_writer.h"

#include "rtf/list_label.h"

#include <cstdint>

namespace rtf {
namespace {

// Adds no delimiter after the number, so whatever the caller appends next must not start with a
// digit.
void appendNumber(std::string &out, const char *word, int value)
{
    out += word;
    out += std::to_string(value);
}

void appendHexByte(unsigned byte, std::string &out)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[byte >> 4 & 0xF];
    out += kHex[byte & 0xF];
}

// A level's text: its length and the placeholders of its numbers as
// \'hh, the text between them as a label's.
void appendLevelText(std::u16string_view text, std::string &out)
{
    // The length counts UTF-16 units, placeholders included but not the closing ';'. A placeholder
    // 0 followed by a full stop has size 2 and comes out as \'02\'00 and then the stop.
    appendHexByte(static_cast<unsigned>(text.size() & 0xFF), out);
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && text[plain] >= 0x20)
            ++plain;
        appendLabelText(text.substr(0, plain), out);
        // Stepping past the placeholder here lets remove_prefix drop it with the plain run before
        // it, so each pass consumes at least one unit and the loop ends.
        if (plain < text.size())
            appendHexByte(text[plain++], out);
        text.remove_prefix(plain);
    }
}

// A level without a colour of its own says so (\\cf0) under a style that
// has one, which it would take.
void appendLevel(const ListLevel &level, int font, int color, bool style_has_color, std::string &out)
{
    out += "{\\listlevel";
    appendNumber(out, "\\levelnfc", level.number_style);
    appendNumber(out, "\\levelnfcn", level.number_style);
    appendNumber(out, "\\leveljc", level.alignment);
    appendNumber(out, "\\leveljcn", level.alignment);
    appendNumber(out, "\\levelfollow", level.follow);
    appendNumber(out, "\\levelstartat", level.start_at);
    if (level.legal)
        out += "\\levellegal";
    if (level.no_restart)
        out += "\\levelnorestart";
    out += "{\\leveltext";
    appendLevelText(level.text, out);
    out += ";}{\\levelnumbers";
    for (char place : level.numbers)
        appendHexByte(static_cast<std::uint8_t>(place), out);
    out += ";}";
    if (font != WriterTables::kNoFont)
        appendNumber(out, "\\f", font);
    appendNumber(out, "\\fs", level.size_half_points);
    if (level.bold)
        out += "\\b";
    if (level.italic)
        out += "\\i";
    if (level.underline)
        out += "\\ul";
    if (color != 0 || style_has_color)
        appendNumber(out, "\\cf", color);
    appendNumber(out, "\\fi", level.first_line_indent);
    appendNumber(out, "\\li", level.left_indent);
    appendNumber(out, "\\lin", level.left_indent);
    if (level.tab != 0)
        appendNumber(out, "\\jclisttab\\tx", level.tab);
    out += '}';
}

} // namespace

int ListTableWriter::number(const ListRef &list, WriterTables &tables)
{
    // Lists are told apart by address, not content: two equal but separate lists get two numbers.
    // The size is read before the push below, so the first list gets 1 and sits at index 0.
    auto [place, added] = list_numbers_.try_emplace(list.get(), static_cast<int>(lists_.size()) + 1);
    if (added) {
        lists_.push_back(list);
        list_definitions_.push_back(definitionNumber((*list).definition, tables));
    }
    return place->second;
}

int ListTableWriter::definitionNumber(const std::shared_ptr<const ListDefinition> &definition, WriterTables &tables)
{
    auto [place, added] = definition_numbers_.try_emplace(definition.get(), static_cast<int>(definitions_.size()) + 1);
    if (!added)
        return place->second;
    // Holding the shared pointer keeps the definition alive, so its address, the key in
    // definition_numbers_, cannot be reused by another one.
    Definition written{definition, {}, {}, WriterTables::kNoFont, tables.colorNumber(definition->paragraph_color)};
    if (!definition->paragraph_font.empty()) {
        CharFormat font;
        font.font_name = definition->paragraph_font;
        font.charset = definition->paragraph_charset;
        written.paragraph_font = tables.fontNumber(font);
    }
    // Each level adds exactly one font and one colour, even where it has none, because text()
    // indexes both vectors by level.
    for (const ListLevel &level : definition->levels) {
        CharFormat font;
        font.font_name = level.font_name;
        font.charset = level.charset;
        written.fonts.push_back(level.font_name.empty() ? WriterTables::kNoFont : tables.fontNumber(font));
        written.colors.push_back(tables.colorNumber(level.color));
    }
    definitions_.push_back(std::move(written));
    return place->second;
}

std::string ListTableWriter::styleSheet() const
{
    const bool has_font = !definitions_.empty() && definitions_.front().paragraph_font != WriterTables::kNoFont;
    if (!has_font && !styleHasColor())
        return {};
    std::string out = "{\\stylesheet{";
    if (has_font)
        appendNumber(out, "\\f", definitions_.front().paragraph_font);
    if (styleHasColor())
        appendNumber(out, "\\cf", definitions_.front().paragraph_color);
    // The space ends the control word before it and is not part of the style's name.
    out += " Normal;}}\r\n";
    return out;
}

bool ListTableWriter::styleHasNoFont() const
{
    return styleHasColor() && definitions_.front().paragraph_font == WriterTables::kNoFont;
}

bool ListTableWriter::styleHasColor() const
{
    // The emptiness test must come first, as front() on an empty vector is undefined.
    return !definitions_.empty() && definitions_.front().paragraph_color != 0;
}

std::string ListTableWriter::text() const
{
    if (lists_.empty())
        return {};
    std::string out = "{\\*\\listtable";
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        const Definition &written = definitions_[i];
        out += "\r\n{\\list\\listtemplateid" + std::to_string(i + 1);
        out += written.definition->hybrid ? "\\listhybrid" : "\\listsimple";
        const std::vector<ListLevel> &levels = written.definition->levels;
        for (std::size_t level = 0; level < levels.size(); ++level)
            appendLevel(levels[level], written.fonts[level], written.colors[level], styleHasColor(), out);
        out += "{\\listname ;}\\listid" + std::to_string(i + 1) + '}';
    }
    out += "}\r\n{\\*\\listoverridetable";
    // Lists that share a definition differ only in \ls: if the first two both use definition 1,
    // they become \listid1 with \ls1 and \listid1 with \ls2.
    for (std::size_t i = 0; i < lists_.size(); ++i)
        out += "{\\listoverride\\listid" + std::to_string(list_definitions_[i]) + "\\listoverridecount0\\ls"
               + std::to_string(i + 1) + '}';
    out += "}\r\n";
    return out;
}

} // namespace rtf
