#include "rtf/writer.h"

#include "rtf/associated_fonts.h"
#include "rtf/buffer.h"
#include "rtf/code_page.h"
#include "rtf/document.h"
#include "rtf/list_label.h"
#include "rtf/list_table_writer.h"
#include "rtf/utf.h"
#include "rtf/writer_tables.h"
#include "rtf/writer_text.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {
namespace {

using namespace std::string_view_literals;

// The document's code page; \fcharset1 fonts are read in it.
constexpr int kDocumentCodePage = 1250;

// The key of encodingOf() for text in no font: readers decode the bytes of
// such text in different code pages, so it goes as ASCII and \uN.
constexpr int kNoFontCharset = -1;
constexpr int kAsciiCodePage = 20127;

// A control word with a number, such as "\\fs24", built without allocating.
class NumberedWord {
public:
    NumberedWord(std::string_view word, int value)
    {
        std::size_t length = word.copy(buffer_, sizeof buffer_ - 12);
        length_ =
            static_cast<std::size_t>(std::to_chars(buffer_ + length, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    std::string_view view() const { return {buffer_, length_}; }

private:
    char buffer_[32];
    std::size_t length_;
};

// The words of a paragraph's tab stops: each stop's kind, then its place.
void appendTabStops(const TabStops &tabs, std::string &out)
{
    for (const TabStop &stop : tabs) {
        switch (stop.kind) {
        case TabKind::Left: break;
        case TabKind::Center: out += "\\tqc"; break;
        case TabKind::Right: out += "\\tqr"; break;
        case TabKind::Decimal: out += "\\tqdec"; break;
        }
        out += NumberedWord("\\tx", stop.position).view();
    }
}

} // namespace

struct Writer::State {
    WriterTables tables;
    ListTableWriter lists;
    // The document as it is written, in one array so that a long document
    // is never held twice: room for the header, which is known only at the
    // end, then the finished paragraphs, then room for the \pard and words
    // of the paragraph being written, which are known only at its end, and
    // that paragraph's runs. The header and words then go in place of their
    // room.
    static constexpr std::size_t kHeaderRoom = 1024;
    static constexpr std::size_t kParagraphRoom = 80; // the longest \pard and words fit
    Buffer<char> body;
    std::size_t paragraph_start = 0; // where the room for the paragraph's \pard and words begins
    // The encodings of the charsets met so far; `encoding` is `encoding_charset`'s.
    std::unordered_map<int, std::unique_ptr<TextEncoding>> encodings;
    int encoding_charset = -1;
    const TextEncoding *encoding = nullptr;
    // Where `body` ends; a paragraph starts after \pard and its words.
    LineState line{0, true};
    // The character format in force for a reader at the end of `body`.
    // Before the first run no font is: the first named one is always given,
    // as LibreOffice decodes text in the \deff font without \f in the
    // document's code page rather than the font's.
    static constexpr int kNoFontYet = -2;
    int font = kNoFontYet;
    // The fonts in force for double-byte and right-to-left characters.
    struct Associated {
        int double_byte = kNoFontYet;
        int complex = kNoFontYet;
    } associated;
    CharFormat in_force;
    Buffer<char> result;
    // A list paragraph's label goes in a {\pntext} group that ends with its
    // last tab; the format in force outside the group is so again after it.
    int label_tabs_left = 0;    // tabs still to come in the announced label
    bool label_of_list = false; // the paragraph names a list: its label goes in {\listtext}
    bool label_open = false;
    bool label_written = false;
    std::u16string label; // its text, for the \pn words
    int label_font = WriterTables::kNoFont;
    int outside_font = kNoFontYet;
    Associated outside_associated;
    CharFormat outside_in_force;
    std::size_t label_start = 0, label_words_end = 0; // where "{\pntext" begins and ends in `body`

    const TextEncoding &encodingOf(int charset);
    void control(std::string_view word);
    void setFormat(const CharFormat &format);
    void setFont(int wanted);
    void associateFont(std::u16string_view text);
    void openLabel();
    void labelTab();
    void closeLabel();
    void dropLabel();
    void startDocument();
    void startParagraph();
    void finishParagraph(const ParaFormat &format);
    void insert(std::size_t at, std::size_t room, std::string_view bytes);
    std::string header() const;
};

// The encoding of the code page a reader uses for text in a font of
// `charset`: the charset's own, or the document's.
const TextEncoding &Writer::State::encodingOf(int charset)
{
    if (charset != encoding_charset || !encoding) {
        auto &found = encodings[charset];
        if (!found) {
            int number = charset == kNoFontCharset ? kAsciiCodePage : codePageOfCharset(charset);
            found = std::make_unique<TextEncoding>(CodePage::get(number == 0 ? kDocumentCodePage : number));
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
    if (line.column >= kLineLength) {
        body.append("\r\n");
        line.column = 0;
    }
    body.append(word);
    line.column += word.size();
    // Only a control word takes a delimiter; a control symbol (\'hh, \{)
    // ends by itself, and a space after it would be read as text.
    char last = word.back();
    bool is_word = word.size() > 1 && word[1] >= 'a' && word[1] <= 'z';
    line.need_delimiter = is_word && ((last >= 'a' && last <= 'z') || (last >= '0' && last <= '9'));
}

// Writes the words that change the format in force into `format`.
void Writer::State::setFormat(const CharFormat &format)
{
    auto toggle = [this](bool now, bool wanted, std::string_view on, std::string_view off) {
        if (now != wanted)
            control(wanted ? on : off);
    };
    setFont(tables.fontNumber(format));
    if (format.size_half_points != in_force.size_half_points)
        control(NumberedWord("\\fs", format.size_half_points).view());
    toggle(in_force.bold, format.bold, "\\b"sv, "\\b0"sv);
    toggle(in_force.italic, format.italic, "\\i"sv, "\\i0"sv);
    toggle(in_force.underline, format.underline, "\\ul"sv, "\\ulnone"sv);
    toggle(in_force.strikeout, format.strikeout, "\\strike"sv, "\\strike0"sv);
    if (!(format.color == in_force.color))
        control(NumberedWord("\\cf", tables.colorNumber(format.color)).view());
    if (format.vertical != in_force.vertical)
        control(format.vertical == VerticalAlign::Superscript ? "\\super"sv
                : format.vertical == VerticalAlign::Subscript ? "\\sub"sv
                                                              : "\\nosupersub"sv);
    if (format.raise_half_points != in_force.raise_half_points)
        control(format.raise_half_points < 0 ? NumberedWord("\\dn", -format.raise_half_points).view()
                                             : NumberedWord("\\up", format.raise_half_points).view());
    in_force = format;
}

// Puts font `wanted` (or no font) in force. Only \plain leaves a font for
// none, and it resets the rest of the format in force as well.
void Writer::State::setFont(int wanted)
{
    if (wanted == font)
        return;
    if (wanted != WriterTables::kNoFont) {
        control(NumberedWord("\\f", wanted).view());
    } else if (font != kNoFontYet) {
        control("\\plain");
        in_force = CharFormat{};
        associated = Associated{};
    }
    font = wanted;
}

// Other readers show double-byte and right-to-left characters in the fonts
// associated with them, not in \f: the run's font is made theirs too where
// it is not yet. The class words end in \loch and \ltrch, after which \f
// sets the Latin font again.
void Writer::State::associateFont(std::u16string_view text)
{
    bool double_byte = associated.double_byte != font, complex = associated.complex != font;
    if (font < 0 || !(double_byte || complex))
        return;
    ClassesHeld held = classesHeld(text);
    if (double_byte && held.double_byte) {
        control("\\dbch");
        control(NumberedWord("\\af", font).view());
        control("\\loch");
        associated.double_byte = font;
    }
    if (complex && held.complex) {
        control("\\rtlch");
        control(NumberedWord("\\af", font).view());
        control("\\ltrch");
        associated.complex = font;
    }
}

// Opens the announced list label's group before the paragraph's first run.
void Writer::State::openLabel()
{
    if (label_tabs_left == 0 || label_open)
        return;
    outside_font = font;
    outside_associated = associated;
    outside_in_force = in_force;
    label_start = body.size();
    control("{");
    control(label_of_list ? "\\listtext"sv : "\\pntext"sv);
    label_words_end = body.size();
    label_open = true;
}

// After a tab: the label ends with its last one.
void Writer::State::labelTab()
{
    if (label_open && --label_tabs_left == 0)
        closeLabel();
}

// A label without all its tabs is no label: its text stays the paragraph's,
// in the format it was written in, without the group around it.
void Writer::State::dropLabel()
{
    std::size_t end = label_words_end;
    if (end < body.size() && body.data()[end] == ' ')
        ++end; // the delimiter after \pntext
    insert(label_start, end - label_start, ""sv);
    label_open = false;
    label_tabs_left = 0;
}

void Writer::State::closeLabel()
{
    control("}");
    font = outside_font;
    associated = outside_associated;
    in_force = outside_in_force;
    label_open = false;
    label_tabs_left = 0;
    label_written = true;
}

std::string Writer::State::header() const
{
    std::string out =
        tables.usesNoFont() ? "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl" : "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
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
        name_writer.line.need_delimiter = false;
        int page = codePageOfCharset(fonts[i].charset);
        TextEncoding name_encoding(CodePage::get(page == 0 || page == kSymbolCodePage ? kDocumentCodePage : page));
        // A raw ';' would end the name early.
        std::u16string name = utf8ToUtf16(fonts[i].name);
        std::u16string_view rest = name;
        for (std::size_t semicolon; (semicolon = rest.find(u';')) != rest.npos; rest.remove_prefix(semicolon + 1)) {
            writeTextFast(rest.substr(0, semicolon), name_encoding, name_writer.body, name_writer.line);
            name_writer.control("\\'3b");
        }
        writeTextFast(rest, name_encoding, name_writer.body, name_writer.line);
        out += name_writer.body.view();
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const Color &color : tables.colors())
        out += "\\red" + std::to_string(color.r) + "\\green" + std::to_string(color.g) + "\\blue"
               + std::to_string(color.b) + ';';
    out += "}\r\n";
    out += lists.styleSheet();
    out += lists.text();
    out += "\\uc1\r\n";
    return out;
}

// Puts `bytes` at `at` in the body in place of the `room` bytes there.
void Writer::State::insert(std::size_t at, std::size_t room, std::string_view bytes)
{
    const std::size_t tail = body.size() - at - room;
    if (bytes.size() > room)
        body.extend(bytes.size() - room);
    char *const place = body.data() + at;
    std::memmove(place + bytes.size(), place + room, tail);
    std::memcpy(place, bytes.data(), bytes.size());
    if (bytes.size() < room)
        body.shrink(room - bytes.size());
}

// Makes the room for the header and the first paragraph's words.
void Writer::State::startDocument()
{
    body.extend(kHeaderRoom);
    startParagraph();
}

// Makes the room for the next paragraph's \pard and words.
void Writer::State::startParagraph()
{
    paragraph_start = body.size();
    body.extend(kParagraphRoom);
    line = LineState{0, true};
}

// Puts the paragraph's \pard and words before its runs.
void Writer::State::finishParagraph(const ParaFormat &format)
{
    std::string words = "\\pard";
    switch (format.alignment) {
    case Alignment::Left: break;
    case Alignment::Center: words += "\\qc"; break;
    case Alignment::Right: words += "\\qr"; break;
    case Alignment::Justify: words += "\\qj"; break;
    }
    auto number = [&words](std::string_view word, int value) {
        if (value != 0)
            words += NumberedWord(word, value).view();
    };
    number("\\li", format.left_indent);
    number("\\ri", format.right_indent);
    number("\\fi", format.first_line_indent);
    number("\\sb", format.space_before);
    number("\\sa", format.space_after);
    appendTabStops(format.tabs, words);
    if (label_open)
        dropLabel();
    if (format.list) {
        number("\\ls", lists.number(format.list, tables));
        number("\\ilvl", format.list_level);
    } else if (label_written && format.list_label_tabs > 0) {
        words += listWords(label, label_font);
    }
    label_written = false;
    label.clear();
    insert(paragraph_start, kParagraphRoom, words);
}

Writer::Writer() : d(std::make_unique<State>()) { d->startDocument(); }
Writer::~Writer() = default;

void Writer::beginParagraph(const ParaFormat &format)
{
    d->label_tabs_left = format.list_label_tabs;
    d->label_of_list = bool(format.list);
}

void Writer::text(std::u16string_view text, const CharFormat &format)
{
    if (text.empty())
        return;
    d->openLabel();
    d->setFormat(format);
    d->associateFont(text);
    if (d->label_open) {
        d->label.append(text);
        d->label_font = d->font;
    }
    writeTextFast(text, d->encodingOf(format.font_name.empty() ? kNoFontCharset : format.charset), d->body, d->line);
}

void Writer::tab(const CharFormat &format)
{
    d->openLabel();
    d->setFormat(format);
    d->control("\\tab");
    d->labelTab();
}

void Writer::lineBreak(const CharFormat &format)
{
    d->openLabel();
    d->setFormat(format);
    d->control("\\line");
}

void Writer::endParagraph(const ParaFormat &format)
{
    d->finishParagraph(format);
    d->body.append("\\par\r\n");
    d->startParagraph();
    d->line = LineState{0, true};
}

void Writer::endDocument(const ParaFormat &last)
{
    d->finishParagraph(last);
    d->insert(0, State::kHeaderRoom, d->header());
    d->body.append("}\r\n");
    Buffer<char> result = std::move(d->body);
    d = std::make_unique<State>();
    d->startDocument();
    d->result = std::move(result);
}

void Writer::reserve(std::size_t bytes) { d->body.reserve(bytes); }

std::string_view Writer::result() const { return d->result.view(); }

std::string Writer::takeResult()
{
    std::string result(d->result.view());
    d = std::make_unique<State>();
    d->startDocument();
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
