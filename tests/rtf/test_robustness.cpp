// Hostile and damaged input: the reader always ends the document, keeps the
// sink's contract, and neither recurses on depth nor reads past the input.
#include "checked_document.h"

#include "bench/rtf/sample_rtf.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QTest>

#include <random>
#include <string>
#include <vector>

// Puts damaged, extreme and random RTF through the reader and checks the text it yields, the calls
// its sink receives, or the document that survives a write and a second read. CheckedDocument is
// the sink: it builds the document and reports a broken contract through contractProblem(), where
// an empty string means none. Inputs are built with repeated() or start from kRichSample, which
// everyTruncation cuts and randomDamage edits, both keeping its first six bytes. The round-trip
// tests compare whole documents and not the RTF text, since the writer need not repeat the input's
// spelling.
class TestRobustness : public QObject {
    Q_OBJECT

private slots:
    void hostile_data();
    void hostile();
    void deepGroupsReadAsShallowOnes_data();
    void deepGroupsReadAsShallowOnes();
    void everyTruncation();
    void randomDamage();
    void fuzzerFindingsRoundTrip_data();
    void fuzzerFindingsRoundTrip();
    void manyFontsAndColours();
};

// A small document that uses most of what the reader knows.
static const std::string kRichSample =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}{\\f1\\fcharset128 M;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator x;}\\uc1\\pard\\qc\\li720 Zaj\\'b9c {\\b\\cf1 b}"
    "\\u-10179?\\u-9047? {\\f1\\'82\\'a0\\'83V}\\par{\\field{\\*\\fldinst x}{\\fldrslt r}}\\tab"
    "{\\pict\\bin4 }}}}\\trowd\\cellx1 \\intbl c\\cell\\row\\uc2\\u322\\'a3\\'a3}";

static std::string repeated(const std::string &piece, std::size_t count)
{
    std::string out;
    // The exact final size is reserved, so appending a million pieces does not keep reallocating.
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

void TestRobustness::hostile_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    // Takes std::string so that rows can join built pieces. The expected text is UTF-8, and its
    // final \n belongs to the last paragraph.
    auto row = [](const char *name, const std::string &data, const char *expected) {
        QTest::newRow(name) << QByteArray::fromStdString(data) << QString::fromUtf8(expected);
    };
    const std::size_t million = 1000000;
    row("a million nested groups", "{\\rtf1 " + repeated("{", million) + "x" + repeated("}", million) + "}", "x\n");
    // The end of the input stands in for the missing braces, and the x read so far is kept.
    row("a million unclosed groups", "{\\rtf1 " + repeated("{", million) + "x", "x\n");
    // Braces must be counted even where the content is dropped: only the last of the closing ones
    // ends the skipped group and lets b through.
    row("a million nested skipped groups",
        "{\\rtf1 a{\\*\\x " + repeated("{", million) + "x" + repeated("}", million) + "}b}", "ab\n");
    row("deep groups then text at the top", "{\\rtf1 " + repeated("{\\b ", 20000) + repeated("}", 20000) + "t}", "t\n");
    // The number is the largest a signed 32-bit integer holds, so a table sized or indexed
    // directly by font number would break here.
    row("the largest font number", "{\\rtf1 \\f2147483647 x}", "x\n");
    // A count beyond the remaining bytes takes all of them, the closing brace included. The
    // document must still end, with just the a.
    row("huge \\bin count", "{\\rtf1 a\\bin2147483647 xyz}", "a\n");
    row("huger \\bin count", "{\\rtf1 a\\bin99999999999999999999 xyz}", "a\n");
    // A negative count skips nothing, so the b stays.
    row("negative \\bin", "{\\rtf1 a\\bin-5 b}", "ab\n");
    row("huge \\uc", "{\\rtf1\\uc2147483647\\u322 abc}", "\xC5\x82\n");
    row("negative \\uc", "{\\rtf1\\uc-3\\u322 a}",
        "\xC5\x82"
        "a\n");
    row("a very long control word", "{\\rtf1 \\" + std::string(100000, 'a') + " x}", "x\n");
    // The whole word has to be compared. If it were cut to its first letters it would pass for
    // \par and put an empty paragraph before the x.
    row("a long word that starts like a known one", "{\\rtf1 \\" + std::string("par") + std::string(40, 'q') + " x}",
        "x\n");
    row("a very long number", "{\\rtf1 \\fs" + std::string(100000, '9') + " x}", "x\n");
    row("surplus closing braces", "{\\rtf1 a}}}}}", "a\n");
    row("only an opening", "{\\rtf", "");
    // Negative values count from 65536: -32768 gives 0x8000, and -1 gives 0xFFFF, the same as
    // 65535.
    row("\\u at the bounds of 16 bits", "{\\rtf1 \\u-32768?\\u65535?\\u-1?}", "\xE8\x80\x80\xEF\xBF\xBF\xEF\xBF\xBF\n");
    // Values past the range become U+FFFD and are not cut to 16 bits, which would turn 131137 into
    // 65, the letter A.
    row("\\u above 16 bits", "{\\rtf1 \\u65536?\\u131137?\\u2147483647?}", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n");
    // The same rule below the range: -65471 plus 65536 would also be 65, yet U+FFFD is expected.
    row("\\u below 16 bits", "{\\rtf1 \\u-32769?\\u-65471?\\u-2147483648?}", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n");
    // In charset 128 the byte 82 begins a two-byte character, but no second byte follows. It is
    // not lost: it comes out as U+201A, its meaning in Windows-1252.
    row("lead byte at the end", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 a\\'82", "a\xE2\x80\x9A\n");
}

void TestRobustness::hostile()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    std::string actual;
    READ_TEXT_OR_FAIL(data.toStdString(), actual);
    QCOMPARE(QString::fromStdString(actual), expected);
}

// Rows hold no expected text, because the shallow reading of the same content serves as the
// expectation.
void TestRobustness::deepGroupsReadAsShallowOnes_data()
{
    QTest::addColumn<QByteArray>("inner");
    auto row = [](const char *name, const std::string &inner) {
        QTest::newRow(name) << QByteArray::fromStdString(inner);
    };
    row("an ignorable destination", "a{\\*\\unknown hidden {x}}b\\par c");
    row("bold that must not leak", "{\\b bold}plain{\\i\\ul both}plain");
    // Each piece opens two groups, so the c lies 6000 levels below the row's start, with a
    // different format at each level on the way.
    row("formats that change at every level",
        repeated("{\\b a{\\b0\\i b", 3000) + "c" + repeated("}}", 3000) + "d{\\*\\x y}e");
    // The 101 closing braces end the 100 inner groups and the skipped one. That leaves z inside
    // the 5000 outer groups and w after them.
    row("a skipped group deep inside", repeated("{", 5000) + "{\\*\\x " + repeated("{", 100) + "y" + repeated("}", 101)
                                           + "z" + repeated("}", 5000) + "w");
}

void TestRobustness::deepGroupsReadAsShallowOnes()
{
    // The same content read inside 3 groups and inside 30,000: past the
    // reader's depth for full states, groups must still begin and end
    // theirs, so that what is inside them and after them reads the same.
    QFETCH(QByteArray, inner);
    auto readAt = [&](std::size_t depth) {
        CheckedDocument document;
        // The word after stands outside all the added groups, so it shows whether the starting
        // format came back.
        rtf::read("{\\rtf1 " + repeated("{", depth) + inner.toStdString() + repeated("}", depth) + "after}", document);
        return document.document;
    };
    const rtf::Document shallow = readAt(3);
    const rtf::Document deep = readAt(30000);
    QCOMPARE(QString::fromStdU16String(deep.plainText()), QString::fromStdU16String(shallow.plainText()));
    // The text was compared first for a readable failure. This comparison also covers what text
    // alone cannot show, such as a format that leaked.
    QVERIFY2(deep == shallow, "the same text, but other formats");
}

// Cutting a file anywhere still gives a document, and the sink's contract.
void TestRobustness::everyTruncation()
{
    // Six bytes are the whole of {\rtf1, the shortest cut tried, and the last round reads the
    // sample uncut.
    for (std::size_t length = 6; length <= kRichSample.size(); ++length) {
        CheckedDocument sink;
        // A copy, so that AddressSanitizer sees a read past the cut.
        std::string cut = kRichSample.substr(0, length);
        QCOMPARE(rtf::read(cut, sink), rtf::ReadStatus::Ok);
        QVERIFY2(sink.contractProblem().empty(), qPrintable(QString::number(length)));
    }
}

// Random byte changes from a fixed seed, a cheap fuzzer run in every build.
void TestRobustness::randomDamage()
{
    // The engine's sequence is fixed by the standard, and the draws below use % and no library
    // distribution, so each build damages the sample in the same way.
    std::mt19937 random(20240613);
    // Mostly characters with a meaning in RTF syntax, plus two bytes above 0x7F. The sizeof below
    // is reduced by one to leave out the terminating zero.
    const char interesting[] = "{}\\'*;0123456789-abfuc \r\n\xff\x82";
    for (int round = 0; round < 3000; ++round) {
        std::string data = kRichSample;
        int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            // The first six bytes are never touched. At most eight are erased from a much longer
            // sample, so the divisor cannot reach zero.
            std::size_t at = 6 + random() % (data.size() - 6);
            char c = interesting[random() % (sizeof interesting - 1)];
            // Insertion, removal and replacement are equally likely: one third insert, and half of
            // the other two thirds remove.
            if (random() % 3 == 0)
                data.insert(at, 1, c);
            else if (random() % 2 == 0)
                data.erase(at, 1);
            else
                data[at] = c;
        }
        CheckedDocument sink;
        rtf::read(data, sink);
        // Every damaged input is read and must at least return, but the contract is asked for only
        // where the data still passes as RTF.
        if (rtf::looksLikeRtf(data))
            QVERIFY2(sink.contractProblem().empty(), data.c_str());
    }
}

// Inputs the fuzzer found whose document changed through a write and a
// second read, each kept once mended.
void TestRobustness::fuzzerFindingsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("a font without a name but with a charset") << QByteArray("{\\rtf\\f\x01\\fonttbl\\f\\fcharset0\\f");
    QTest::newRow("a list level in no list") << QByteArray("{\\rtf\\ilvl");
    QTest::newRow("double-byte text in a font without a name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1;}}\\dbch\\af1\\loch\\f0 \\u26085?}");
    QTest::newRow("right-to-left text in a font without a name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1;}}\\f0\\rtlch\\af1\\ab\\afs40\\ltrch\\u1488?}");
    QTest::newRow("text in no font after text in a font, under a list's style sheet")
        << QByteArray("{\\rtf\\fonttbl{\\rtf\\deff{\\fonttbl{\\f N}{\\stylesheet}\\listtable{\\list}"
                      "{\\listoverride\\ls}}\\ls{\\}\\par} }\\f}");
    QTest::newRow("a level of an override begun inside another's level override")
        << QByteArray("{\\rtf1{\\*\\listoverridetable{\\listoverride{\\lfolevel{\\listoverride{\\listlevel}}}}}}");
    QTest::newRow("a start of an override begun inside another's level override")
        << QByteArray("{\\rtf1{\\*\\listoverridetable{\\listoverride{\\lfolevel\\listoverridestartat"
                      "{\\listoverride\\levelstartat3}}}}}");
    QTest::newRow("a level beside a paragraph's own numbering")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\bullet}}\\ilvl2 a\\par}");
    // \deff changes between the two list tables, so the lists were read under fonts A and B, and
    // one written file has to preserve both.
    QTest::newRow("lists read under two default fonts") << QByteArray(
        "{\\rtf1\\deff0{\\fonttbl{\\f0 A;}{\\f1 B;}}{\\stylesheet{Normal;}}{\\*\\listtable{\\list\\listid1}}"
        "\\deff1{\\*\\listtable{\\list\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
        "{\\listoverride\\listid2\\ls2}}\\ls1 a\\par\\ls2 b\\par}");
    // The shared tail closes the level, the list and the table, then binds \ls1 to the list and
    // uses it in a paragraph.
    const std::string list_table_end =
        "}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 a\\par}";
    // The text begins with its length, here the byte 0x80 for 128. Code page 1250 makes that byte
    // U+20AC, so taking the decoded character as the length would give 8364.
    QTest::newRow("a level's text whose length is a byte past 0x7f")
        << QByteArray::fromStdString("{\\rtf1\\ansi\\ansicpg1250{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'80"
                                     + repeated("a", 127) + ";}" + list_table_end);
    QTest::newRow("a level's text whose length is past a byte") << QByteArray::fromStdString(
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\u300?" + repeated("a", 300) + ";}" + list_table_end);
    // Font 0 loses its name between the two list tables while the style still refers to it, so the
    // two lists are read under different conditions.
    QTest::newRow("a list level read after the style's font lost its name") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f0 A;}}{\\stylesheet{\\f0 Normal;}}{\\*\\listtable{\\list{\\listlevel}\\listid1}}"
        "{\\fonttbl{\\f0;}}{\\*\\listtable{\\list{\\listlevel}\\listid2}}{\\*\\listoverridetable"
        "{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}\\ls1 a\\par\\ls2 b\\par}");
    QTest::newRow("a number's place in the text around a paragraph numbering's number")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb a\\'01b}{\\pntxta \\u2?)}}x\\par}");
    // The list has one level. The override's second \lfolevel gives a start of 5 to a level that
    // the list itself lacks.
    QTest::newRow("a level that an override adds with only its start, under a style sheet") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f0 A;}}{\\stylesheet{\\f0 Normal;}}{\\*\\listtable{\\list{\\listlevel}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1{\\lfolevel}{\\lfolevel\\listoverridestartat"
        "\\levelstartat5}\\ls1}}\\ls1 a\\par}");
    QTest::newRow("a list level in a font without a name, under a style sheet")
        << QByteArray("{\\rtf\\deff{\\fonttbl{\\f\\stylesheet}{{e}\\f1}\\listtable{\\list{\\listlevel\\f1}}"
                      "\\listoverride\\ls}\\ls");
}

void TestRobustness::fuzzerFindingsRoundTrip()
{
    QFETCH(QByteArray, data);
    CheckedDocument first;
    QCOMPARE(rtf::read(data.toStdString(), first), rtf::ReadStatus::Ok);
    CheckedDocument second;
    QCOMPARE(rtf::read(rtf::write(first.document), second), rtf::ReadStatus::Ok);
    // The first reading is the reference, so this shows that writing loses nothing, not that the
    // input was understood in a particular way.
    QVERIFY(second.document == first.document);
}

// Tables far past the fonts found by position (the first 1024): every run
// keeps its own font and colour, also after a write and a second read. How
// the time grows with the tables is measured by bench/rtf.
void TestRobustness::manyFontsAndColours()
{
    const int count = 50000;
    CheckedDocument first;
    QCOMPARE(rtf::read(manyFontsAndColoursRtf(count), first), rtf::ReadStatus::Ok);
    const std::vector<rtf::Run> &runs = first.document.paragraphs().front().runs;
    // The count is checked before the loop, which indexes runs up to count - 1.
    QCOMPARE(runs.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const rtf::CharFormat &format = runs[std::size_t(i)].format;
        // The colour is worked out from the run's position: run 1000 has red 232, green 3 and blue
        // 7. 50000 is below 65536, so no two runs share a colour.
        const rtf::Color colour = rtf::Color::rgb(std::uint8_t(i % 256), std::uint8_t(i / 256 % 256), 7);
        // Tested with a plain condition, so a message is built only for the first bad run, where
        // QFAIL leaves the method.
        if (format.font_name != "F" + std::to_string(i) || format.charset != 238 || !(format.color == colour))
            QFAIL(qPrintable(QString("run %1 lost its font or colour").arg(i)));
    }
    CheckedDocument second;
    QCOMPARE(rtf::read(rtf::write(first.document), second), rtf::ReadStatus::Ok);
    QVERIFY(second.document == first.document);
}

QTEST_GUILESS_MAIN(TestRobustness)
#include "test_robustness.moc"
