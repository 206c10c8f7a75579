#include "rtf/writer.h"

#include "rtf/code_page.h"
#include "rtf/document.h"
#include "rtf/unicode.h"
#include "rtf/utf.h"
#include "rtf/writer_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {
namespace {

using namespace std::string_view_literals;

// The document's code page; \fcharset1 fonts are read in it.
constexpr int kDocumentCodePage = 1250;
// A line of output ends at the first safe place after this many bytes.
constexpr std::size_t kLineLength = 200;

const char kHex[] = "0123456789abcdef";

// A control word with a number, such as "\\fs24", built without allocating.
class NumberedWord {
public:
    NumberedWord(std::string_view word, int value)
    {
        std::size_t length = word.copy(buffer_, sizeof buffer_ - 12);
        length_ = static_cast<std::size_t>(std::to_chars(buffer_ + length, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    std::string_view view() const { return {buffer_, length_}; }

private:
    char buffer_[32];
    std::size_t length_;
};

// Bytes written through a pointer and grown by doubling: the writer's
// output comes a few bytes at a time, and std::string's append is slow at that.
class ByteBuffer {
public:
    // Room for `count` more bytes, to be filled by the caller.
    char *extend(std::size_t count)
    {
        if (size_ + count > data_.size())
            data_.resize(std::max(2 * data_.size(), size_ + count + 4096));
        char *at = data_.data() + size_;
        size_ += count;
        return at;
    }
    void append(std::string_view bytes) { std::copy(bytes.begin(), bytes.end(), extend(bytes.size())); }
    // Gives back the last `count` bytes of room that extend() made.
    void shrink(std::size_t count) { size_ -= count; }
    std::string_view view() const { return {data_.data(), size_}; }
    void clear() { size_ = 0; }

private:
    std::string data_;
    std::size_t size_ = 0;
};

// Writes "\\uN?" at `out` with N as RTF's signed 16-bit number; returns
// the end of what it wrote (at most 9 bytes).
char *appendUnicode(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    out = std::to_chars(out, out + 6, static_cast<std::int16_t>(unit)).ptr;
    *out++ = '?';
    return out;
}

// How the characters of one code page are written: the page's byte for a
// character, then that byte's form in the RTF ("a", "\\{", "\\'e6").
struct Encoding {
    struct Form {
        char bytes[4];
        std::uint8_t length; // 0: the byte is not written as itself, the character goes as \uN
    };

    explicit Encoding(const CodePage &page) : byte_of(page.byteOfTable())
    {
        bool ascii = page.asciiCompatible();
        // Control characters go as \uN, so that no reader takes them for RTF's own.
        for (int b = 0x20; b < 256; ++b) {
            auto c = static_cast<char>(b);
            if (ascii && b < 0x80 && c != '\\' && c != '{' && c != '}')
                forms[b] = {{c}, 1};
            else if (ascii && b < 0x80)
                forms[b] = {{'\\', c}, 2};
            else
                forms[b] = {{'\\', '\'', kHex[b >> 4], kHex[b & 15]}, 4};
        }
    }

    const Form &of(char16_t c) const { return forms[byte_of[c]]; }

    const std::uint8_t *byte_of; // the code page's byte for each UTF-16 unit, 0 for none
    std::array<Form, 256> forms{};
};

} // namespace

struct Writer::State {
    WriterTables tables;
    // Room for the header, which is known only at the end, then the
    // finished paragraphs: the header then goes in place of the room.
    static constexpr std::size_t kHeaderRoom = 1024;
    std::string body = std::string(kHeaderRoom, ' ');
    // The encodings of the charsets met so far; `encoding` is `encoding_charset`'s.
    std::unordered_map<int, std::unique_ptr<Encoding>> encodings;
    int encoding_charset = -1;
    const Encoding *encoding = nullptr;
    ByteBuffer paragraph;         // the runs of the paragraph being written
    std::size_t column = 0;       // bytes since the last line break in `paragraph`
    bool need_delimiter = true;   // the last thing written was a control word
    // The character format in force for a reader at the end of `paragraph`.
    int font = 0;
    CharFormat in_force;
    std::string result;

    const Encoding &encodingOf(int charset);
    void control(std::string_view word);
    void setFormat(const CharFormat &format);
    void appendText(std::u16string_view text, const Encoding &encoding);
    void appendParagraphStart(const ParaFormat &format);
    std::string header() const;
};

// The encoding of the code page a reader uses for text in a font of
// `charset`: the charset's own, or the document's.
const Encoding &Writer::State::encodingOf(int charset)
{
    if (charset != encoding_charset || !encoding) {
        auto &found = encodings[charset];
        if (!found) {
            int number = codePageOfCharset(charset);
            found = std::make_unique<Encoding>(CodePage::get(number == 0 ? kDocumentCodePage : number));
        }
        encoding = found.get();
        encoding_charset = charset;
    }
    return *encoding;
}

// Writes a control word, symbol or escape; lines break only before one, or
// between two characters of text, where a reader ignores the break.
void Writer::State::control(std::string_view word)
{
    if (column >= kLineLength) {
        paragraph.append("\r\n");
        column = 0;
    }
    paragraph.append(word);
    column += word.size();
    // Only a control word takes a delimiter; a control symbol (\'hh, \{)
    // ends by itself, and a space after it would be read as text.
    char last = word.back();
    bool is_word = word.size() > 1 && word[1] >= 'a' && word[1] <= 'z';
    need_delimiter = is_word && ((last >= 'a' && last <= 'z') || (last >= '0' && last <= '9'));
}

// Writes the words that change the format in force into `format`.
void Writer::State::setFormat(const CharFormat &format)
{
    auto toggle = [this](bool now, bool wanted, std::string_view on, std::string_view off) {
        if (now != wanted)
            control(wanted ? on : off);
    };
    int wanted_font = tables.fontNumber(format);
    if (wanted_font != font)
        control(NumberedWord("\\f", wanted_font).view());
    if (format.size_half_points != in_force.size_half_points)
        control(NumberedWord("\\fs", format.size_half_points).view());
    toggle(in_force.bold, format.bold, "\\b"sv, "\\b0"sv);
    toggle(in_force.italic, format.italic, "\\i"sv, "\\i0"sv);
    toggle(in_force.underline, format.underline, "\\ul"sv, "\\ulnone"sv);
    toggle(in_force.strikeout, format.strikeout, "\\strike"sv, "\\strike0"sv);
    if (!(format.color == in_force.color))
        control(NumberedWord("\\cf", tables.colorNumber(format.color)).view());
    font = wanted_font;
    in_force = format;
}

// Text in the encoding of its font: ASCII as it is, other characters of the
// page as \'hh, everything else as \uN with a "?" for old readers. One pass
// with a pointer into room made beforehand: this is the writer's inner loop.
// None of the escapes needs a delimiter after it.
void Writer::State::appendText(std::u16string_view text, const Encoding &encoding)
{
    if (text.empty())
        return;
    // The longest a unit becomes: a line break, a delimiter and "\u-32768?".
    constexpr std::size_t kMostPerUnit = 12;
    char *const start = paragraph.extend(text.size() * kMostPerUnit);
    char *out = start;
    // A control word before ends at a space, unless an escape follows.
    if (need_delimiter && encoding.of(text[0]).length != 0 && encoding.of(text[0]).bytes[0] != '\\') {
        *out++ = ' ';
        ++column;
    }
    need_delimiter = false;
    // Where the line must end; before the loop may be, when it is full already.
    char *line_end = out + (kLineLength - std::min(column, kLineLength));
    // Locals, as stores through `out` could change `encoding` for all the
    // compiler knows, which would reload its tables for every character.
    const std::uint8_t *const byte_of = encoding.byte_of;
    const Encoding::Form *const forms = encoding.forms.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out >= line_end) {
            *out++ = '\r';
            *out++ = '\n';
            line_end = out + kLineLength;
        }
        char16_t c = text[i];
        const Encoding::Form &form = forms[byte_of[c]];
        if (form.length != 0) {
            std::memcpy(out, form.bytes, sizeof form.bytes); // room is there; only `length` counts
            out += form.length;
            continue;
        }
        // A pair's halves go as two \uN; a half without its partner
        // cannot be read back, so it becomes U+FFFD.
        bool pair = isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        bool lone = !pair && (isHighSurrogate(c) || isLowSurrogate(c));
        out = appendUnicode(out, lone ? kReplacementCharacter : c);
        if (pair)
            out = appendUnicode(out, text[++i]);
    }
    column = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(kLineLength) + (out - line_end));
    paragraph.shrink(text.size() * kMostPerUnit - static_cast<std::size_t>(out - start));
}

std::string Writer::State::header() const
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
    const std::vector<FontKey> &fonts = tables.fonts();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // A font in the document's code page names no charset: LibreOffice
        // reads \fcharset1 text in fonts other than the first as another
        // code page, while text in a font without \fcharset it reads right.
        out += "{\\f" + std::to_string(i) + "\\fnil";
        if (fonts[i].charset != kDefaultCharset)
            out += "\\fcharset" + std::to_string(fonts[i].charset);
        out += ' ';
        State name_writer;
        name_writer.need_delimiter = false;
        int page = codePageOfCharset(fonts[i].charset);
        Encoding name_encoding(CodePage::get(page == 0 || page == kSymbolCodePage ? kDocumentCodePage : page));
        // A raw ';' would end the name early.
        std::u16string name = utf8ToUtf16(fonts[i].name);
        std::u16string_view rest = name;
        for (std::size_t semicolon; (semicolon = rest.find(u';')) != rest.npos; rest.remove_prefix(semicolon + 1)) {
            name_writer.appendText(rest.substr(0, semicolon), name_encoding);
            name_writer.control("\\'3b");
        }
        name_writer.appendText(rest, name_encoding);
        out += name_writer.paragraph.view();
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const Color &color : tables.colors())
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
    auto number = [this](std::string_view word, int value) {
        if (value != 0)
            body += NumberedWord(word, value).view();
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
    d->appendText(text, d->encodingOf(format.charset));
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
    d->body += d->paragraph.view();
    d->body += "\\par\r\n";
    d->paragraph.clear();
    d->column = 0;
    d->need_delimiter = true; // the next paragraph starts after \pard and its words
}

void Writer::endDocument(const ParaFormat &last)
{
    d->appendParagraphStart(last);
    d->body += d->paragraph.view();
    d->body.replace(0, State::kHeaderRoom, d->header());
    d->body += "}\r\n";
    std::string result = std::move(d->body);
    d = std::make_unique<State>();
    d->result = std::move(result);
}

void Writer::reserve(std::size_t bytes)
{
    d->body.reserve(bytes);
}

std::string Writer::takeResult()
{
    std::string result = std::move(d->result);
    d = std::make_unique<State>();
    return result;
}

std::string write(const Document &document)
{
    // Two bytes a unit covers Polish text (a third of it as \'hh), and eight
    // a run its changes of format.
    Writer writer;
    writer.reserve(2 * (document.textUnits() + 8 * document.runCount()) + 4096);
    document.replay(writer);
    return writer.takeResult();
}

} // namespace rtf
