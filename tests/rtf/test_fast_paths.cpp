// The tuned steps of the tokenizer and the writer give exactly what their
// plain reference versions give: on hostile text, at every place of a
// 16-byte block, with every size of room, in several code pages.
#include "rtf/code_page.h"
#include "rtf/fast_path_check.h"

#include <QTest>

#include <array>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

// Feeds the same input to the tuned and the plain version of a step and expects an empty
// description of their difference. The library's check functions do the comparing; the code here
// supplies texts and multiplies them by the conditions that can steer a fast path. Each tokenizer
// row meets 32 offsets, 7 sizes of room and 4 unit tables, 896 comparisons; each writer row meets
// 5 code pages, 7 columns and 2 delimiter states, 70. No expected output is written down, so the
// plain version is the measure of what is right.
class TestFastPaths : public QObject {
    Q_OBJECT

private slots:
    void takeText_data();
    void takeText();
    void writeText_data();
    void writeText();
};

namespace {

// No page has such gaps, but both versions must stop at any unit of 0.
std::array<char16_t, 256> unitsWithGaps()
{
    // Every seventh unit from 3 on is 0: 'e' (101 = 14 * 7 + 3) is a gap, while 'a' (97) gives
    // 0x161. The others lie at 0x100 or above, so no byte maps to itself.
    std::array<char16_t, 256> units{};
    for (int b = 0; b < 256; ++b)
        units[b] = b % 7 == 3 ? char16_t(0) : char16_t(0x100 + b);
    return units;
}

} // namespace

void TestFastPaths::takeText_data()
{
    QTest::addColumn<QByteArray>("text");
    auto row = [](const char *name, const QByteArray &text) { QTest::newRow(name) << text; };
    row("plain ASCII", QByteArray(70, 'a') + "Zajac gesla jazn" + QByteArray(40, 'z'));
    row("hex escapes in both cases", "Za\\'bf\\'F3\\'b3\\'E6 g\\'ea\\'9cl\\'b9 ja\\'9f\\'f1 ab");
    row("escapes back to back", QByteArray("\\'b9").repeated(20));
    // Five bytes share no factor with 16, so twenty repeats put an escape at every place of a
    // block even before the offsets shift them.
    row("escape after every ASCII byte", QByteArray("a\\'b9").repeated(20));
    row("malformed escapes", "ab\\'g1cd\\'1xef\\'\\'zz\\'");
    row("escaped backslash and braces", "a\\\\b\\{c\\}d\\\\\\{\\}");
    row("escaped tab, line ends and NUL", "ab\\'09cd\\'0aef\\'0dgh\\'00ij");
    // The literal is split before "c", which would otherwise be read as a further hex digit of
    // \xb9.
    row("bytes of 0x80 and up", "\x80\xb9\xff\xa0 Zaj\xb9"
                                "c\xe6\xf3\x9c\x8c\x9f");
    // The length is given because the literal holds a NUL, at which the constructor would
    // otherwise stop.
    row("raw line ends and NUL are dropped", QByteArray("a\r\nb\0c\r\rd\n\ne", 13) + QByteArray(30, 'f'));
    row("tab and braces end text", "abc\tdef{ghi}jkl");
    row("control words end text", "ab\\par cd\\u322?ef\\b0 gh");
    row("backslash at the end", "abcdefghijklmnopq\\");
    row("escape cut short at the end", "abcdefghijklmnop\\'b");
    row("DEL and control characters", "\x7f\x01\x1f a\x7f\x1e");
    QByteArray every_byte;
    QByteArray every_escape;
    for (int b = 0; b < 256; ++b) {
        every_byte += char(b);
        every_escape += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    row("every byte", every_byte);
    row("every hex escape", every_escape);
}

void TestFastPaths::takeText()
{
    QFETCH(QByteArray, text);
    const std::array<char16_t, 256> windows1250 = rtf::unitsOfPage(rtf::CodePage::get(1250));
    // Not ASCII: no block copies.
    const std::array<char16_t, 256> symbol = rtf::unitsOfPage(rtf::CodePage::get(rtf::kSymbolCodePage));
    const std::array<char16_t, 256> gaps = unitsWithGaps();
    // Units of char instead of char16_t, so the narrow form of the step is checked too.
    const std::array<char, 256> raw = rtf::rawByteUnits();
    // Every place of a 16-byte block, twice over, so that the text starts
    // and crosses block boundaries anywhere.
    for (int offset = 0; offset < 32; ++offset) {
        const std::string input = std::string(std::size_t(offset), 'x') + text.toStdString() + std::string(20, 'y');
        // 15, 16 and 17 lie around one block, and 33 just past two. 4096 holds even the longest
        // input: 1024 bytes of escapes with at most 31 before and 20 after.
        for (std::size_t capacity : {1, 2, 15, 16, 17, 33, 4096}) {
            const std::string where = " (offset " + std::to_string(offset) + ", room " + std::to_string(capacity) + ")";
            for (const auto &[name, difference] : {
                     std::pair{"windows-1250: ", rtf::takeTextDifference(input, capacity, windows1250)},
                     std::pair{"symbol: ", rtf::takeTextDifference(input, capacity, symbol)},
                     std::pair{"gaps: ", rtf::takeTextDifference(input, capacity, gaps)},
                     std::pair{"raw bytes: ", rtf::takeTextDifference(input, capacity, raw)},
                 })
                QVERIFY2(difference.empty(), (name + difference + where).c_str());
        }
    }
}

void TestFastPaths::writeText_data()
{
    QTest::addColumn<QString>("text");
    auto row = [](const char *name, const QString &text) { QTest::newRow(name) << text; };
    std::u16string every_unit_below_0x300;
    for (char16_t c = 0; c < 0x300; ++c)
        every_unit_below_0x300 += c;
    row("ASCII with RTF's own characters", u"a\\b{c}d; e?f"_s);
    row("Polish", u"Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ"_s);
    row("outside most pages", u"Кириллица 中文 ﬁ €"_s);
    row("surrogate pairs", u"a😀b😀😀"_s);
    // The first 0xD83D is alone, but the second pairs with 0xDE00 into U+1F600; skipping two units
    // after a lone high surrogate would lose that pair.
    row("lone surrogates",
        QString(QChar(0xD800)) + u"a"_s + QChar(0xDC00) + QChar(0xD83D) + QChar(0xD83D) + QChar(0xDE00));
    row("high surrogate at the end", u"ab"_s + QChar(0xD83D));
    row("control characters, NUL and DEL", QString::fromStdU16String(std::u16string(u"\u0001a\u001f\u0000\u007f", 5)));
    row("top of the first plane", u"\uFFFF\uFFFE\uFEFF\uE000"_s);
    row("long mixed text", (u"Zażółć 😀 Кириллица \\{} abc "_s).repeated(30));
    row("every unit below U+0300", QString::fromStdU16String(every_unit_below_0x300));
}

void TestFastPaths::writeText()
{
    QFETCH(QString, text);
    const std::u16string units = text.toStdU16String();
    // The pages send one letter different ways: "ż" has a byte in 1250 but none in 1252, "К" has
    // one in 1251 but none in 1250. 932 has two-byte characters.
    for (int page : {1250, 1252, 1251, rtf::kSymbolCodePage, 932}) {
        for (std::size_t column : {0, 1, 190, 199, 200, 201, 400}) {
            // Text after a control word may need a space first: \b followed by "a" must become "\b
            // a", or it would read as \ba.
            for (bool need_delimiter : {false, true}) {
                const std::string difference =
                    rtf::writeTextDifference(units, rtf::CodePage::get(page), rtf::LineState{column, need_delimiter});
                const std::string where = " (page " + std::to_string(page) + ", column " + std::to_string(column)
                                          + (need_delimiter ? ", after a control word)" : ")");
                QVERIFY2(difference.empty(), (difference + where).c_str());
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestFastPaths)
#include "test_fast_paths.moc"
