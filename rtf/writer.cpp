#include "rtf/writer.h"

#include "rtf/code_page.h"
#include "rtf/document.h"
#include "rtf/utf.h"

#include <string_view>
#include <vector>

namespace rtf {
namespace {

// The document's code page; \fcharset1 fonts are read in it.
constexpr int kDocumentCodePage = 1250;
// A line of output ends at the first safe place after this many bytes.
constexpr std::size_t kLineLength = 200;

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

struct FontKey {
    std::string name;
    int charset;
};

// Appends "\uN?" with N as RTF's signed 16-bit number.
void appendUnicode(std::string &out, char16_t unit)
{
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

const char kHex[] = "0123456789abcdef";

} // namespace

struct Writer::State {
    std::vector<FontKey> fonts;   // index = \f number; in order of first use
    std::vector<Color> colors;    // index + 1 = \cf number
    std::string body;             // finished paragraphs
    std::string paragraph;        // the runs of the paragraph being written
    std::size_t column = 0;       // bytes since the last line break in `paragraph`
    bool need_delimiter = true;   // the last thing written was a control word
    // The character format in force for a reader at the end of `paragraph`.
    int font = 0;
    CharFormat in_force;
    std::string result;

    int fontIndex(const CharFormat &format);
    int colorIndex(const Color &color);
    void control(std::string_view word);
    void raw(char c);
    void setFormat(const CharFormat &format);
    void appendText(std::u16string_view text, const CodePage &page);
    void appendParagraphStart(const ParaFormat &format);
    std::string header() const;
};

int Writer::State::fontIndex(const CharFormat &format)
{
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].charset == format.charset && fonts[i].name == format.font_name)
            return static_cast<int>(i);
    fonts.push_back(FontKey{format.font_name, format.charset});
    return static_cast<int>(fonts.size() - 1);
}

int Writer::State::colorIndex(const Color &color)
{
    if (color.automatic)
        return 0;
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (colors[i] == color)
            return static_cast<int>(i + 1);
    colors.push_back(color);
    return static_cast<int>(colors.size());
}

// Writes a control word, symbol or escape; lines break only before one, or
// between two characters of text, where a reader ignores the break.
void Writer::State::control(std::string_view word)
{
    if (column >= kLineLength) {
        paragraph += "\r\n";
        column = 0;
    }
    paragraph += word;
    column += word.size();
    // Only a control word takes a delimiter; a control symbol (\'hh, \{)
    // ends by itself, and a space after it would be read as text.
    char last = word.back();
    bool is_word = word.size() > 1 && word[1] >= 'a' && word[1] <= 'z';
    need_delimiter = is_word && ((last >= 'a' && last <= 'z') || (last >= '0' && last <= '9'));
}

void Writer::State::raw(char c)
{
    if (need_delimiter) {
        paragraph += ' ';
        ++column;
        need_delimiter = false;
    }
    if (column >= kLineLength) {
        paragraph += "\r\n";
        column = 0;
    }
    paragraph += c;
    ++column;
}

// Writes the words that change the format in force into `format`.
void Writer::State::setFormat(const CharFormat &format)
{
    auto toggle = [this](bool now, bool wanted, const char *on, const char *off) {
        if (now != wanted)
            control(wanted ? on : off);
    };
    int wanted_font = fontIndex(format);
    if (wanted_font != font)
        control("\\f" + std::to_string(wanted_font));
    if (format.size_half_points != in_force.size_half_points)
        control("\\fs" + std::to_string(format.size_half_points));
    toggle(in_force.bold, format.bold, "\\b", "\\b0");
    toggle(in_force.italic, format.italic, "\\i", "\\i0");
    toggle(in_force.underline, format.underline, "\\ul", "\\ulnone");
    toggle(in_force.strikeout, format.strikeout, "\\strike", "\\strike0");
    if (!(format.color == in_force.color))
        control("\\cf" + std::to_string(colorIndex(format.color)));
    font = wanted_font;
    in_force = format;
}

// Text in the code page `page` of its font: ASCII as it is, other characters
// of the page as \'hh, everything else as \uN with a "?" for old readers.
void Writer::State::appendText(std::u16string_view text, const CodePage &page)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if ((c == u'\\' || c == u'{' || c == u'}') && page.asciiCompatible()) {
            control(std::string{'\\', static_cast<char>(c)});
        } else if (c >= 0x20 && c < 0x80 && page.asciiCompatible()) {
            raw(static_cast<char>(c));
        } else if (isHigh(c) && i + 1 < text.size() && isLow(text[i + 1])) {
            std::string pair;
            appendUnicode(pair, c);
            appendUnicode(pair, text[++i]);
            control(pair);
        } else if (int byte = c >= 0x20 ? page.encode(c) : -1; byte >= 0) {
            control(std::string{'\\', '\'', kHex[byte >> 4], kHex[byte & 15]});
        } else {
            std::string escape;
            appendUnicode(escape, isHigh(c) || isLow(c) ? char16_t(0xFFFD) : c);
            control(escape);
        }
    }
}

std::string Writer::State::header() const
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts[i].charset) + ' ';
        State name_writer;
        name_writer.need_delimiter = false;
        int page = codePageOfCharset(fonts[i].charset);
        const CodePage &name_page = CodePage::get(page == 0 || page == kSymbolCodePage ? kDocumentCodePage : page);
        // A raw ';' would end the name early.
        std::u16string name = utf8ToUtf16(fonts[i].name);
        std::u16string_view rest = name;
        for (std::size_t semicolon; (semicolon = rest.find(u';')) != rest.npos; rest.remove_prefix(semicolon + 1)) {
            name_writer.appendText(rest.substr(0, semicolon), name_page);
            name_writer.control("\\'3b");
        }
        name_writer.appendText(rest, name_page);
        out += name_writer.paragraph;
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const Color &color : colors)
        out += "\\red" + std::to_string(color.r) + "\\green" + std::to_string(color.g) + "\\blue" +
               std::to_string(color.b) + ';';
    out += "}\r\n\\uc1\r\n";
    return out;
}

void Writer::State::appendParagraphStart(const ParaFormat &format)
{
    body += "\\pard";
    switch (format.alignment) {
    case Alignment::Left: break;
    case Alignment::Center: body += "\\qc"; break;
    case Alignment::Right: body += "\\qr"; break;
    case Alignment::Justify: body += "\\qj"; break;
    }
    auto number = [this](const char *word, int value) {
        if (value != 0)
            body += word + std::to_string(value);
    };
    number("\\li", format.left_indent);
    number("\\ri", format.right_indent);
    number("\\fi", format.first_line_indent);
    number("\\sb", format.space_before);
    number("\\sa", format.space_after);
}

Writer::Writer() : d(std::make_unique<State>()) {}
Writer::~Writer() = default;

void Writer::text(std::u16string_view text, const CharFormat &format)
{
    if (text.empty())
        return;
    d->setFormat(format);
    int page = codePageOfCharset(format.charset);
    d->appendText(text, CodePage::get(page == 0 ? kDocumentCodePage : page));
}

void Writer::tab(const CharFormat &format)
{
    d->setFormat(format);
    d->control("\\tab");
}

void Writer::lineBreak(const CharFormat &format)
{
    d->setFormat(format);
    d->control("\\line");
}

void Writer::endParagraph(const ParaFormat &format)
{
    d->appendParagraphStart(format);
    d->body += d->paragraph;
    d->body += "\\par\r\n";
    d->paragraph.clear();
    d->column = 0;
    d->need_delimiter = true; // the next paragraph starts after \pard and its words
}

void Writer::endDocument(const ParaFormat &last)
{
    d->appendParagraphStart(last);
    d->body += d->paragraph;
    d->result = d->header();
    d->result += d->body;
    d->result += "}\r\n";
    std::string result = std::move(d->result);
    d = std::make_unique<State>();
    d->result = std::move(result);
}

std::string Writer::takeResult()
{
    std::string result = std::move(d->result);
    d = std::make_unique<State>();
    return result;
}

std::string write(const Document &document)
{
    Writer writer;
    document.replay(writer);
    return writer.takeResult();
}

} // namespace rtf
