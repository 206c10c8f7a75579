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
#include <optional>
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

// The words of character format that a reader has in force, but for fonts.
struct FormatWords {
    int size_half_points = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    Color color;
    VerticalAlign vertical = VerticalAlign::Baseline;
    int raise_half_points = 0;
};

// Whether a reader can show characters of `classes` as `shown` shows them
// when the run's Latin format is written as `latin`: Latin text is shown in
// it, other single-byte and double-byte text in it but for the font, and
// only a named font can be given to a class.
bool latinShows(ClassSet classes, const CharFormat &shown, const LatinFormat &latin)
{
    if ((classes & classBit(CharClass::Low)) || shown.font_name.empty())
        return false;
    constexpr ClassSet kSizedAsLatin =
        classBit(CharClass::High) | classBit(CharClass::Ambiguous) | classBit(CharClass::DoubleByte);
    return !(classes & kSizedAsLatin)
           || (latin.size_half_points == shown.size_half_points && latin.bold == shown.bold
               && latin.italic == shown.italic);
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
    // What a reader has in force at the end of `body`: the font of \f
    // (whose code page decodes the text, and which is the Latin font), the
    // fonts of the other classes (kUnset: \f's), right-to-left text's own
    // format and the rest of the format. Before the first run no font is:
    // the first named one is always given, as LibreOffice decodes text in
    // the \deff font without \f in the document's code page rather than the
    // font's.
    static constexpr int kNoFontYet = -2;
    int font = kNoFontYet;
    AssociatedFonts associated;
    RightToLeftFormat right_to_left;
    FormatWords in_force;
    // The finished document, which starts `result_start` bytes in: the
    // header goes at the end of its room, where it fits, so that the body
    // is not moved for it.
    Buffer<char> result;
    std::size_t result_start = 0;
    // A list paragraph's label goes in a {\pntext} group that ends with its
    // last tab; the format in force outside the group is so again after it.
    int label_tabs_left = 0;    // tabs still to come in the announced label
    bool label_of_list = false; // the paragraph names a list table's list: its label goes in {\listtext}
    bool label_open = false;
    bool label_written = false;
    std::u16string label; // its text, for the \pn words
    CharFormat label_format;
    // The format a reader has in force, to put back when a group closes.
    struct InForce {
        int font;
        AssociatedFonts associated;
        RightToLeftFormat right_to_left;
        FormatWords words;
    };
    InForce outside_label{};
    std::size_t label_start = 0, label_words_end = 0; // where "{\pntext" begins and ends in `body`
    // Text in a font goes in a group where the document has text in no font
    // (see Writer): one opens where text leaves no font, and closes where
    // text goes back to none, at the end of a label it opened in, or at the
    // end of the paragraph, before whose next the group would be open.
    bool fonts_in_groups = false;
    bool font_group_open = false;
    bool font_group_in_label = false;
    InForce outside_font_group{};

    const TextEncoding &encodingOf(int charset);
    void control(std::string_view word);
    // The formats a reader has in force for the classes of characters.
    struct ClassFormats {
        AssociatedFonts fonts;
        RightToLeftFormat right_to_left;
        friend bool operator==(const ClassFormats &, const ClassFormats &) = default;
    };
    // What is written so far, to take back.
    struct Mark {
        std::size_t size;
        LineState line;
        InForce in_force;
        bool font_group_open;
    };

    void run(std::u16string_view text, const CharFormat &format);
    ClassSet writeText(std::u16string_view text, const CharFormat &format, const LatinFormat *latin);
    void wantClasses(ClassSet classes, const CharFormat &format, int shown, ClassFormats &wanted) const;
    void setClasses(const ClassFormats &wanted);
    Mark mark() const;
    void backTo(const Mark &mark);
    InForce inForce() const;
    void restore(const InForce &format);
    void setFormat(const CharFormat &format, const LatinFormat *latin = nullptr);
    void setFont(int wanted);
    void openFontGroup();
    void closeFontGroup();
    void openLabel();
    void labelTab();
    void closeLabel();
    void dropLabel();
    void startDocument();
    void startParagraph();
    void finishParagraph(const ParaFormat &format);
    void endItemOnBaseline(const ParaFormat &format);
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

// Writes a run so that a reader shows each of its characters in `format`:
// in its Latin format where the run keeps one apart, for other programs to
// show as the run's Western format, with the fonts and right-to-left format
// of the classes its characters are of as `format` shows them. Which
// classes those are the text's writing tells; where a reader would show
// them otherwise, the run is written again after the words that make it
// show them right (at the first of a class after another font, seldom).
void Writer::State::run(std::u16string_view text, const CharFormat &format)
{
    const LatinFormat *latin = format.latin.get();
    const std::optional<Mark> start = latin ? std::optional(mark()) : std::nullopt; // taken back only for it
    setFormat(format, latin);
    std::size_t text_start = body.size();
    LineState text_line = line;
    ClassSet classes = writeText(text, format, latin);
    if (latin && !latinShows(classes, format, *latin)) {
        // A reader gives a Latin format apart only to characters of the
        // classes shown otherwise; an edited run may hold others, and is
        // then written in the format it shows alone.
        backTo(*start);
        latin = nullptr;
        setFormat(format, nullptr);
        text_start = body.size();
        text_line = line;
        classes = writeText(text, format, nullptr);
    }
    // Most runs are of Latin and other single-byte text in their own font,
    // which a reader shows in \f's unless \hich gave another.
    constexpr ClassSet kOwnFonts = classBit(CharClass::DoubleByte) | classBit(CharClass::Complex);
    if (!latin && !(classes & kOwnFonts) && associated.high == AssociatedFonts::kUnset)
        return;
    ClassFormats wanted{associated, right_to_left};
    wantClasses(classes, format, latin ? tables.fontNumber(format) : font, wanted);
    if (wanted == ClassFormats{associated, right_to_left})
        return;
    body.shrink(body.size() - text_start);
    line = text_line;
    setClasses(wanted);
    writeText(text, format, latin);
}

// Writes the run's text in the code page of its Latin font (its own where
// `latin` is not given); returns the classes of the characters written.
ClassSet Writer::State::writeText(std::u16string_view text, const CharFormat &format, const LatinFormat *latin)
{
    const std::string &name = latin ? latin->font_name : format.font_name;
    const int charset = latin ? latin->charset : format.charset;
    return writeTextFast(text, encodingOf(name.empty() ? kNoFontCharset : charset), body, line);
}

// Changes `wanted`, the class formats in force, where a reader would show
// characters of `classes` otherwise than `format` does, in font `shown`.
// Other readers show double-byte and right-to-left characters in a font of
// their own unless the file associates one with them, \f's or another.
void Writer::State::wantClasses(ClassSet classes, const CharFormat &format, int shown, ClassFormats &wanted) const
{
    auto held = [classes](CharClass kind) { return (classes & classBit(kind)) != 0; };
    if (shown >= 0) {
        if (held(CharClass::DoubleByte))
            wanted.fonts.double_byte = shown;
        if (held(CharClass::Complex))
            wanted.fonts.complex = shown;
        if ((held(CharClass::High) && fontOfClass(font, associated, CharClass::High) != shown)
            || (held(CharClass::Ambiguous) && fontOfClass(font, associated, CharClass::Ambiguous) != shown))
            wanted.fonts.high = shown;
    }
    if (held(CharClass::Complex))
        wanted.right_to_left = RightToLeftFormat{format.size_half_points, format.bold, format.italic};
}

// Puts `wanted` in force with the class words of each change. Other readers
// show double-byte and right-to-left characters in the fonts associated with
// them, and other single-byte ones in \hich's, which LibreOffice takes for
// the Latin font: that is given again after it. The words end in \loch or
// \ltrch, after which \f sets the Latin font again.
void Writer::State::setClasses(const ClassFormats &wanted)
{
    if (wanted.fonts.double_byte != associated.double_byte) {
        control("\\dbch");
        control(NumberedWord("\\af", wanted.fonts.double_byte).view());
        control("\\loch");
    }
    if (wanted.fonts.high != associated.high) {
        control("\\hich");
        control(NumberedWord("\\af", wanted.fonts.high).view());
        control("\\loch");
        if (font >= 0 && font != wanted.fonts.high)
            control(NumberedWord("\\af", font).view());
    }
    const RightToLeftFormat &format = wanted.right_to_left;
    if (wanted.fonts.complex != associated.complex || format != right_to_left) {
        control("\\rtlch");
        if (wanted.fonts.complex != associated.complex)
            control(NumberedWord("\\af", wanted.fonts.complex).view());
        if (format.bold != right_to_left.bold)
            control(format.bold ? "\\ab"sv : "\\ab0"sv);
        if (format.italic != right_to_left.italic)
            control(format.italic ? "\\ai"sv : "\\ai0"sv);
        if (format.size_half_points != right_to_left.size_half_points)
            control(NumberedWord("\\afs", format.size_half_points).view());
        control("\\ltrch");
    }
    associated = wanted.fonts;
    right_to_left = wanted.right_to_left;
}

Writer::State::Mark Writer::State::mark() const { return Mark{body.size(), line, inForce(), font_group_open}; }

// Takes back what was written since `mark`.
void Writer::State::backTo(const Mark &mark)
{
    body.shrink(body.size() - mark.size);
    line = mark.line;
    restore(mark.in_force);
    font_group_open = mark.font_group_open;
}

Writer::State::InForce Writer::State::inForce() const { return InForce{font, associated, right_to_left, in_force}; }

void Writer::State::restore(const InForce &format)
{
    font = format.font;
    associated = format.associated;
    right_to_left = format.right_to_left;
    in_force = format.words;
}

// Writes the words that change the format in force into `format`, or into
// its Latin format `latin` where that is given.
void Writer::State::setFormat(const CharFormat &format, const LatinFormat *latin)
{
    auto toggle = [this](bool now, bool wanted, std::string_view on, std::string_view off) {
        if (now != wanted)
            control(wanted ? on : off);
    };
    const int size = latin ? latin->size_half_points : format.size_half_points;
    const bool bold = latin ? latin->bold : format.bold;
    const bool italic = latin ? latin->italic : format.italic;
    setFont(latin ? tables.fontNumber(latin->font_name, latin->charset) : tables.fontNumber(format));
    if (size != in_force.size_half_points)
        control(NumberedWord("\\fs", size).view());
    toggle(in_force.bold, bold, "\\b"sv, "\\b0"sv);
    toggle(in_force.italic, italic, "\\i"sv, "\\i0"sv);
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
    in_force = FormatWords{size,
                           bold,
                           italic,
                           format.underline,
                           format.strikeout,
                           format.color,
                           format.vertical,
                           format.raise_half_points};
}

// Puts font `wanted` (or no font) in force. Closing the group of the text
// in a font goes back to none with the format that was in force before it;
// \plain, where the text was not announced, to the default paragraph
// style's font, which is none only without a style sheet, and resets the
// rest of the format in force.
void Writer::State::setFont(int wanted)
{
    if (wanted == font)
        return;
    if (wanted != WriterTables::kNoFont) {
        if (fonts_in_groups && font < 0 && !font_group_open)
            openFontGroup();
        control(NumberedWord("\\f", wanted).view());
    } else if (font_group_open) {
        closeFontGroup();
    } else if (font != kNoFontYet) {
        control("\\plain");
        in_force = FormatWords{};
        associated = AssociatedFonts{};
        right_to_left = RightToLeftFormat{};
    }
    font = wanted;
}

void Writer::State::openFontGroup()
{
    outside_font_group = inForce();
    control("{");
    font_group_open = true;
    font_group_in_label = label_open;
}

void Writer::State::closeFontGroup()
{
    control("}");
    restore(outside_font_group);
    font_group_open = false;
}

// Opens the announced list label's group before the paragraph's first run.
void Writer::State::openLabel()
{
    if (label_tabs_left == 0 || label_open)
        return;
    outside_label = inForce();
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
// in the format it was written in, without the group around it. A space
// that ended \pntext stays: it ends the paragraph's words put before it.
void Writer::State::dropLabel()
{
    insert(label_start, label_words_end - label_start, ""sv);
    font_group_in_label = false;
    label_open = false;
    label_tabs_left = 0;
}

void Writer::State::closeLabel()
{
    if (font_group_open && font_group_in_label)
        closeFontGroup();
    control("}");
    restore(outside_label);
    label_open = false;
    label_tabs_left = 0;
    label_written = true;
}

std::string Writer::State::header() const
{
    std::string out = tables.usesNoFont() || lists.styleHasNoFont() ? "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl"
                                                                    : "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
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
    if (font_group_open)
        closeFontGroup();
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
    if (format.list && (*format.list).definition->paragraph_numbering) {
        // The level is read beside a paragraph's own numbering as beside a
        // list table's list; readers without levels pass it over.
        number("\\ilvl", format.list_level);
        words += numberingWords(*format.list, tables);
    } else if (format.list) {
        number("\\ls", lists.number(format.list, tables));
        number("\\ilvl", format.list_level);
    } else if (label_written && format.list_label_tabs > 0) {
        words += numberingWords(*numberingOfLabel(label, label_format), tables);
    }
    label_written = false;
    label.clear();
    // After the group that numbering words end in, the delimiter that the
    // runs start with would be text.
    std::size_t room = kParagraphRoom;
    const std::size_t runs = paragraph_start + room;
    if (words.back() == '}' && runs < body.size() && body.data()[runs] == ' ')
        ++room;
    insert(paragraph_start, room, words);
}

// Other programs draw a list item's label in the format in force at the end
// of the paragraph, which no run shows: on the baseline, as an item whose
// text ends raised or lowered would have its label drawn so. (LibreOffice
// also drops the text of an item that ends superscript.)
void Writer::State::endItemOnBaseline(const ParaFormat &format)
{
    if (!format.list && format.list_label_tabs == 0)
        return;
    if (in_force.vertical != VerticalAlign::Baseline)
        control("\\nosupersub");
    if (in_force.raise_half_points != 0)
        control("\\up0");
    in_force.vertical = VerticalAlign::Baseline;
    in_force.raise_half_points = 0;
}

Writer::Writer() : d(std::make_unique<State>()) { d->startDocument(); }
Writer::~Writer() = default;

void Writer::expectTextInNoFont() { d->fonts_in_groups = true; }

void Writer::beginParagraph(const ParaFormat &format)
{
    d->label_tabs_left = format.list_label_tabs;
    d->label_of_list = format.list && !(*format.list).definition->paragraph_numbering;
}

void Writer::text(std::u16string_view text, const CharFormat &format)
{
    if (text.empty())
        return;
    d->openLabel();
    d->run(text, format);
    if (d->label_open) {
        d->label.append(text);
        d->label_format = format;
    }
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
    d->endItemOnBaseline(format);
    d->body.append("\\par\r\n");
    d->startParagraph();
    d->line = LineState{0, true};
}

void Writer::endDocument(const ParaFormat &last)
{
    d->finishParagraph(last);
    d->endItemOnBaseline(last);
    const std::string header = d->header();
    std::size_t start = 0;
    if (header.size() <= State::kHeaderRoom) {
        start = State::kHeaderRoom - header.size();
        std::memcpy(d->body.data() + start, header.data(), header.size());
    } else {
        d->insert(0, State::kHeaderRoom, header);
    }
    d->body.append("}\r\n");
    Buffer<char> result = std::move(d->body);
    d = std::make_unique<State>();
    d->startDocument();
    d->result = std::move(result);
    d->result_start = start;
}

void Writer::reserve(std::size_t bytes) { d->body.reserve(bytes); }

std::string_view Writer::result() const { return d->result.view().substr(d->result_start); }

std::string Writer::takeResult()
{
    std::string result(this->result());
    d = std::make_unique<State>();
    d->startDocument();
    return result;
}

namespace {

bool holdsTextInNoFont(const Document &document)
{
    for (const Paragraph &paragraph : document.paragraphs())
        for (const Run &run : paragraph.runs)
            if (run.format.font_name.empty())
                return true;
    return false;
}

} // namespace

std::string write(const Document &document)
{
    // Two bytes a unit covers Polish text (a third of it as \'hh), and eight
    // a run its changes of format.
    Writer writer;
    writer.reserve(2 * (document.textUnits() + 8 * document.runCount()) + 4096);
    if (holdsTextInNoFont(document))
        writer.expectTextInNoFont();
    document.replay(writer);
    return writer.takeResult();
}

} // namespace rtf
