#include "rtf_shapes.h"

#include "rtf_pieces.h"
#include "sample_rtf.h"

#include <random>

namespace {

// Writers break their lines at about this many bytes; readers ignore the breaks.
constexpr std::size_t kLineBytes = 200;

// Builds a document body on top of a header, breaking lines as writers do.
class Body {
public:
    Body(std::string_view header, std::size_t bytes) : out_(header), bytes_(bytes), line_start_(out_.size())
    {
        out_.reserve(bytes + 4096);
    }

    bool full() const { return out_.size() >= bytes_; }

    void add(std::string_view piece)
    {
        out_ += piece;
        if (out_.size() - line_start_ > kLineBytes) {
            out_ += "\r\n";
            line_start_ = out_.size();
        }
    }

    // A number from 0 to `count` - 1, the same sequence on every run.
    std::size_t pick(std::size_t count) { return random_() % count; }
    std::size_t between(std::size_t least, std::size_t most) { return least + pick(most - least + 1); }

    std::string_view polishWord() { return kWords[pick(std::size(kWords))]; }

    void addPolishWords(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            add(polishWord());
            add(i + 1 == count ? "." : " ");
        }
    }

    std::string finish()
    {
        out_ += "}\r\n";
        return std::move(out_);
    }

private:
    std::string out_;
    std::size_t bytes_;
    std::size_t line_start_;
    std::mt19937 random_{936};
};

std::string paragraphsOfWords(std::size_t bytes, std::size_t least, std::size_t most)
{
    Body body(kPolishHeader, bytes);
    while (!body.full()) {
        body.add("\\pard\\sa200 ");
        body.addPolishWords(body.between(least, most));
        body.add("\\par\r\n");
    }
    return body.finish();
}

std::string shortParagraphs(std::size_t bytes) { return paragraphsOfWords(bytes, 3, 10); }

std::string longParagraphs(std::size_t bytes) { return paragraphsOfWords(bytes, 2000, 4000); }

std::string oneParagraph(std::size_t bytes)
{
    Body body(kPolishHeader, bytes);
    body.add("\\pard\\sa200 ");
    while (!body.full())
        body.addPolishWords(100);
    return body.finish();
}

// Each word a run of its own format, as a group.
std::string formatRuns(std::size_t bytes)
{
    constexpr std::string_view kRunStarts[] = {"{\\b ", "{\\i ", "{\\ul ", "{\\cf1 ", "{\\fs28 ", "{\\f1 "};
    Body body(kPolishHeader, bytes);
    while (!body.full()) {
        body.add("\\pard\\sa200 ");
        for (int run = 0; run < 150; ++run) {
            body.add(kRunStarts[body.pick(std::size(kRunStarts))]);
            body.add(body.polishWord());
            body.add("} ");
        }
        body.add("\\par\r\n");
    }
    return body.finish();
}

// Rows of six cells of one to four words.
std::string tables(std::size_t bytes)
{
    constexpr int kCells = 6;
    Body body(kPolishHeader, bytes);
    while (!body.full()) {
        body.add("\\trowd\\trgaph108");
        for (int cell = 1; cell <= kCells; ++cell)
            body.add("\\cellx" + std::to_string(cell * 1500));
        body.add("\r\n");
        for (int cell = 0; cell < kCells; ++cell) {
            body.add("\\pard\\intbl ");
            body.addPolishWords(body.between(1, 4));
            body.add("\\cell ");
        }
        body.add("\\row\r\n");
    }
    return body.finish();
}

// Characters of GB2312's first level (lead bytes B0 to D6, trail bytes A1
// to FE, all assigned) as \'hh pairs, with its comma and full stop.
std::string chineseDoubleBytes(std::size_t bytes)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    auto escaped = [&](unsigned byte) { return std::string{'\\', '\'', kHex[byte >> 4], kHex[byte & 15]}; };
    Body body(
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n\\viewkind4\\uc1\\f0\\fs21 ",
        bytes);
    while (!body.full()) {
        body.add("\\pard\\sa200 ");
        const std::size_t characters = body.between(40, 120);
        for (std::size_t i = 1; i <= characters; ++i) {
            const auto lead = static_cast<unsigned>(body.between(0xB0, 0xD6));
            const auto trail = static_cast<unsigned>(body.between(0xA1, 0xFE));
            body.add(escaped(lead) + escaped(trail));
            if (i == characters)
                body.add("\\'a1\\'a3");
            else if (i % 12 == 0)
                body.add("\\'a3\\'ac");
        }
        body.add("\\par\r\n");
    }
    return body.finish();
}

// Words of Cyrillic, Greek and Chinese letters and some characters beyond
// the first plane, each as \uN with a "?" fallback, as writers give what
// their code page lacks.
std::string unicodeEscapes(std::size_t bytes)
{
    struct Script {
        int first, count;
    };
    constexpr Script kScripts[] = {{0x430, 32}, {0x3B1, 25}, {0x4E00, 20000}};
    Body body(kPolishHeader, bytes);
    while (!body.full()) {
        body.add("\\pard\\sa200 ");
        const Script &script = kScripts[body.pick(std::size(kScripts))];
        for (std::size_t word = body.between(20, 60); word > 0; --word) {
            for (std::size_t letter = body.between(2, 8); letter > 0; --letter)
                body.add("\\u" + std::to_string(script.first + static_cast<int>(body.pick(script.count))) + '?');
            body.add(body.pick(20) == 0 ? " \\u-10179?\\u-8704? " : " ");
        }
        body.add("\\par\r\n");
    }
    return body.finish();
}

constexpr RtfShape kShapes[] = {
    {"prose", "Polish prose, 40 to 120 words a paragraph, format changes, some \\uN", sampleRtf},
    {"short", "short paragraphs, 3 to 10 words", shortParagraphs},
    {"long", "long paragraphs, 2,000 to 4,000 words", longParagraphs},
    {"paragraph", "one paragraph", oneParagraph},
    {"runs", "a format run every word, 150 a paragraph", formatRuns},
    {"tables", "tables, rows of six cells", tables},
    {"chinese", "Chinese, double-byte code page 936", chineseDoubleBytes},
    {"unicode", "Cyrillic, Greek, Chinese and emoji, all as \\uN", unicodeEscapes},
};

} // namespace

std::span<const RtfShape> rtfShapes() { return kShapes; }

const RtfShape *rtfShapeNamed(std::string_view name)
{
    for (const RtfShape &shape : kShapes)
        if (name == shape.name)
            return &shape;
    return nullptr;
}
