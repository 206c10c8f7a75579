// Reading what the writer wrote gives back the same document, run by run:
// random documents from a fixed seed, with every format and text from all of
// Unicode's planes.
#include "char_formats.h"
#include "checked_document.h"
#include "format_text.h"

#include "rtf/document.h"
#include "rtf/list_format.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QTest>

#include <random>
#include <regex>

// Builds documents directly through rtf::Document's own calls, writes them as RTF, reads that back
// and requires an equal document. DocumentMaker produces the random ones, and all its choices come
// from one seeded engine, so each document depends on every draw made before it. The other two
// tests build small documents by hand for cases with little or no text. When documents differ,
// firstDifference renders both and cuts out the place where the renderings part.
class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void randomDocuments();
    void emptyDocument();
    void emptyParagraphs();
};

namespace {

class DocumentMaker {
public:
    explicit DocumentMaker(unsigned seed) : random_(seed) { }

    rtf::Document make()
    {
        rtf::Document document;
        // The loop below includes its upper bound, so a document has one to seven paragraphs.
        int paragraphs = pick(0, 6);
        for (int p = 0; p <= paragraphs; ++p) {
            const bool item = chance(25);
            if (item)
                addLabel(document);
            int runs = pick(0, 8);
            for (int r = 0; r < runs; ++r)
                addRun(document);
            rtf::ParaFormat format = paragraphFormat();
            if (item) {
                format.list = list_;
                // This must equal the number of tabs addLabel writes, which is one.
                format.list_label_tabs = 1;
            }
            // The format is handed over when a paragraph ends, after its runs. The last paragraph
            // is ended by endDocument alone, as an endParagraph before it would add an empty one.
            if (p < paragraphs)
                document.endParagraph(format);
            else
                document.endDocument(format);
        }
        return document;
    }

private:
    // Both bounds are included. Each call moves the engine on, so adding or removing one anywhere
    // changes all later documents. How a distribution uses the engine is left to the standard
    // library, so another library may give other documents.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    rtf::CharFormat charFormat()
    {
        struct Font {
            const char *name;
            int charset;
        };
        // The names include characters that the font table itself uses (semicolon, braces,
        // backslash), letters outside ASCII, and several charsets.
        static const Font kFonts[] = {{"Arial", 1},
                                      {"Times New Roman", 238},
                                      {"Courier New", 0},
                                      {"Symbol", 2},
                                      {"MS Mincho", 128},
                                      {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", 238},
                                      {"Semi;colon {brace} \\", 1},
                                      {"Cyrillic", 204},
                                      {"Geneva", 77},
                                      {"", 1}}; // no font: written without one
        // pick includes its upper bound, hence the - 1.
        const Font &chosen = kFonts[pick(0, std::size(kFonts) - 1)];
        rtf::CharFormat format = font(chosen.name, chosen.charset);
        // Half of the runs keep 24, the size the reader assumes when none is given, and the rest
        // take one from 1 to 400.
        format.size_half_points = chance(50) ? 24 : pick(1, 400);
        format.bold = chance(40);
        format.italic = chance(40);
        format.underline = chance(30);
        format.strikeout = chance(20);
        if (chance(50))
            format.color = rtf::Color::rgb(pick(0, 255), pick(0, 255), pick(0, 255));
        if (chance(20))
            format.vertical = chance(50) ? rtf::VerticalAlign::Superscript : rtf::VerticalAlign::Subscript;
        // Drawn independently of vertical, so a run can be both superscript and raised.
        if (chance(15))
            format.raise_half_points = pick(-20, 20);
        return format;
    }

    rtf::ParaFormat paragraphFormat()
    {
        rtf::ParaFormat format;
        // The bounds are tied to the enumerators' values: an alignment numbered above 3 would not
        // be drawn until the bound is raised.
        format.alignment = static_cast<rtf::Alignment>(pick(0, 3));
        if (chance(50)) {
            format.left_indent = pick(0, 10000);
            format.right_indent = pick(0, 10000);
            format.first_line_indent = pick(-5000, 5000);
            format.space_before = pick(0, 2000);
            format.space_after = pick(0, 2000);
        }
        if (chance(30))
            for (int stops = pick(1, 6); stops > 0; --stops)
                format.tabs.add(rtf::TabStop{pick(1, 12000), static_cast<rtf::TabKind>(pick(0, 3))});
        return format;
    }

    // One code point from a spread of scripts and planes, never a lone
    // surrogate, tab or line end (which a run cannot hold).
    char32_t codePoint()
    {
        switch (pick(0, 9)) {
        case 0: return static_cast<char32_t>(pick(0x20, 0x7E));
        // Characters with a meaning in RTF, with digits, letters and a space that could be taken
        // for part of a control word before them. The literal has 20 characters, so 19 is the last
        // index.
        case 1: return U"\\{};? -0123456789abc"[pick(0, 19)];
        case 2: return static_cast<char32_t>(pick(0xA0, 0x17F));
        case 3: return U"\u0105\u0107\u0119\u0142\u0144\u00F3\u015B\u017A\u017C\u0104\u0141\u017B"[pick(0, 11)];
        case 4: return static_cast<char32_t>(pick(0x400, 0x4FF));
        case 5: return static_cast<char32_t>(pick(0x3000, 0x9FFF));
        // Starts just past the surrogates, which end at U+DFFF.
        case 6: return static_cast<char32_t>(pick(0xE000, 0xFFFF));
        case 7: return static_cast<char32_t>(pick(0x10000, 0x10FFFF));
        // Control characters are wanted too. The three that a run cannot hold become x, so the
        // draw still yields a character.
        case 8: {
            char32_t c = static_cast<char32_t>(pick(0, 0x1F));
            return c == '\t' || c == '\n' || c == '\r' ? U'x' : c;
        }
        default: return static_cast<char32_t>(pick(0x2000, 0x2BFF));
        }
    }

    // A list item's label: a bullet in a font or in none, and its tab.
    void addLabel(rtf::Document &document)
    {
        // One format is drawn and used for both the bullet and its tab.
        const rtf::CharFormat format = charFormat();
        document.text(u"\u2022", format);
        document.tab(format);
    }

    void addRun(rtf::Document &document)
    {
        rtf::CharFormat format = charFormat();
        // One draw in ten makes a tab, one a line break, and the other eight make text of 1 to 30
        // code points.
        int kind = pick(0, 9);
        if (kind == 0) {
            document.tab(format);
        } else if (kind == 1) {
            document.lineBreak(format);
        } else {
            std::u16string text;
            for (int i = pick(1, 30); i > 0; --i) {
                char32_t c = codePoint();
                if (c >= 0xD800 && c <= 0xDFFF)
                    c = 0xFFFD;
                if (c >= 0x10000) {
                    // Splits the code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
                    // whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
                    text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                    text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    text += static_cast<char16_t>(c);
                }
            }
            document.text(text, format);
        }
    }

    // A list whose file gave the default paragraph style a font, which a
    // written file gives in its style sheet: text in no font stays in none.
    static rtf::ListRef makeList()
    {
        rtf::ListLevel level;
        level.number_style = rtf::kBulletStyle;
        level.text = u"\u2022";
        level.font_name = "Symbol";
        level.charset = 2;
        rtf::ListDefinition definition;
        definition.levels.push_back(level);
        // This is the default style's font, separate from the level's Symbol, and must not
        // reappear on runs that have no font.
        definition.paragraph_font = "Arial";
        definition.paragraph_charset = 1;
        return rtf::ListRef(rtf::List{std::make_shared<const rtf::ListDefinition>(std::move(definition))});
    }

    std::mt19937 random_;
    // Built once, so every list item in all of the maker's documents belongs to the same list.
    rtf::ListRef list_ = makeList();
};

// Where two documents first differ, for the failure message.
QString firstDifference(const rtf::Document &a, const rtf::Document &b)
{
    QString left = describeParagraphs(a) + " || " + describeRuns(a);
    QString right = describeParagraphs(b) + " || " + describeRuns(b);
    int at = 0;
    // If one rendering is the beginning of the other, the loop stops at the shorter one's end.
    while (at < left.size() && at < right.size() && left[at] == right[at])
        ++at;
    // Each excerpt starts 40 characters before the difference, or at the beginning if that is
    // nearer. Two equal excerpts mean that the documents differ in something the renderings omit.
    return "written: ..." + left.mid(std::max(0, at - 40), 120) + "\nread:    ..."
           + right.mid(std::max(0, at - 40), 120);
}

} // namespace

void TestRoundTrip::randomDocuments()
{
    // Matches a font table entry with nothing between its control words and the semicolon, such as
    // {\f3\fnil\fcharset238 ;}.
    static const std::regex kNamelessFont(R"(\{\\f[0-9]+\\fnil(\\fcharset[0-9]+)? ;\})");
    // Made once outside the loop: a maker created in each round would repeat the same document 400
    // times.
    DocumentMaker maker(424242);
    for (int i = 0; i < 400; ++i) {
        rtf::Document original = maker.make();
        std::string written = rtf::write(original);
        bool ok = false;
        rtf::Document back = readChecked(written, &ok);
        QVERIFY(ok);
        QVERIFY2(back == original, qPrintable(QString::number(i) + ":\n" + firstDifference(original, back) + "\n"
                                              + QString::fromStdString(written.substr(0, 600))));
        // Other programs show a font without a name as a face they make up.
        QVERIFY2(!std::regex_search(written, kNamelessFont), written.c_str());
    }
}

void TestRoundTrip::emptyDocument()
{
    rtf::Document empty;
    empty.endDocument(rtf::ParaFormat{});
    bool ok = false;
    // The read happens inside this expression and sets ok, so ok can be checked only afterwards.
    QVERIFY(readChecked(rtf::write(empty), &ok) == empty);
    QVERIFY(ok);
}

void TestRoundTrip::emptyParagraphs()
{
    rtf::Document document;
    rtf::ParaFormat right;
    right.alignment = rtf::Alignment::Right;
    // Ends a paragraph that has received no text. The next one is empty as well but left-aligned,
    // so the two formats must not be merged or swapped.
    document.endParagraph(right);
    document.endParagraph(rtf::ParaFormat{});
    document.text(u"x", rtf::CharFormat{});
    document.endParagraph(right);
    document.endDocument(right);
    bool ok = false;
    rtf::Document back = readChecked(rtf::write(document), &ok);
    QVERIFY(ok);
    QVERIFY2(back == document, qPrintable(firstDifference(document, back)));
    // Three endParagraph calls and the endDocument make four paragraphs. The last is empty and
    // must survive although no text follows the third.
    QCOMPARE(back.paragraphs().size(), std::size_t(4));
}

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "test_round_trip.moc"
