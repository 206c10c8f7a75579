// The character and paragraph formats the reader reports, run by run.
#include "checked_document.h"
#include "format_text.h"

#include "rtf/reader.h"

#include <QTest>

// Feeds short RTF strings to the reader and compares a text rendering of the resulting document
// with an expected string. Qt Test pairs each _data method with the method of the same name and
// runs that once for each row, which it fetches as data and expected. characters() renders through
// describeRuns and paragraphs() through describeParagraphs, so an expected string must keep to the
// notation of its own helper. Each row is read into a document of its own.
class TestReaderFormat : public QObject {
    Q_OBJECT

private slots:
    void characters_data();
    void characters();
    void paragraphs_data();
    void paragraphs();
};

// A run is its text, then in braces the flags (b, i, u, s, ^, _ or a signed raise), the size in
// half-points, the colour, and font name/charset. Neighbouring text of equal format is one run.
void TestReaderFormat::characters_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults") << QByteArray("{\\rtf1 a}") << "a{ 24 auto /1}";
    QTest::newRow("toggles on and off")
        << QByteArray("{\\rtf1 {\\b b}{\\i i}{\\ul u}{\\strike s}\\b x\\b0 y\\i1 z\\i0}")
        << "b{b 24 auto /1} i{i 24 auto /1} u{u 24 auto /1} s{s 24 auto /1} x{b 24 auto /1} y{ 24 auto /1} z{i 24 auto /1}";
    QTest::newRow("underline kinds")
        << QByteArray("{\\rtf1 \\uld a\\ulnone b\\ulwave c\\ul0 d\\uldb e\\ulnone f\\ulth g\\ulnone h\\ulw i}")
        << "a{u 24 auto /1} b{ 24 auto /1} c{u 24 auto /1} d{ 24 auto /1} e{u 24 auto /1} f{ 24 auto /1} "
           "g{u 24 auto /1} h{ 24 auto /1} i{u 24 auto /1}";
    QTest::newRow("underline kinds end with 0 as \\ul does")
        << QByteArray("{\\rtf1 \\uld a\\uld0 b\\uldb c\\uldb0 d\\ulwave e\\ulwave0 f}")
        << "a{u 24 auto /1} b{ 24 auto /1} c{u 24 auto /1} d{ 24 auto /1} e{u 24 auto /1} f{ 24 auto /1}";
    // \fs without a number and \fs0 both give 24, so b and c share a format and come out as the
    // single run bc.
    QTest::newRow("size, and \\fs alone resets it")
        << QByteArray("{\\rtf1 \\fs20 a\\fs b\\fs0 c}") << "a{ 20 auto /1} bc{ 24 auto /1}";
    // The empty entry before the first semicolon is number 0 and means automatic. Red is therefore
    // \cf1, and \cf7, past the end of the table, is automatic too.
    QTest::newRow("colours and automatic")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}\\cf1 a\\cf0 b\\cf2 c\\cf7 d}")
        << "a{ 24 #ff0000 /1} b{ 24 auto /1} c{ 24 #010203 /1} d{ 24 auto /1}";
    QTest::newRow("colour table without an automatic entry")
        << QByteArray("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0 a}") << "a{ 24 #0000ff /1}";
    QTest::newRow("\\plain resets characters")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\b\\i\\ul\\strike\\fs40\\cf1 a\\plain b}")
        << "a{bius 40 #ff0000 /1} b{ 24 auto /1}";
    // The groups nested in a font entry add nothing to its name, and an entry without \fcharset
    // has charset 1.
    QTest::newRow("font name and charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset238{\\*\\panose 0202}Times New Roman{\\*\\falt TNR};}"
                      "{\\f1\\fnil Courier;}}\\f0 a\\f1 b}")
        << "a{ 24 auto Times New Roman/238} b{ 24 auto Courier/1}";
    // The byte b9 is decoded by the entry's own charset: in 238 it is U+0105.
    QTest::newRow("escaped font name") << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0\\fcharset238 Cz\\'b9stka;}}a}")
                                       << "a{ 24 auto Cz\u0105stka/238}";
    // As other readers show it: text before any \f is in no font without
    // \deff, and in the \deff font with it, also after \plain.
    QTest::newRow("no \\deff: no font before \\f") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}a\\f0 b\\plain c}")
                                                   << "a{ 24 auto /1} b{ 24 auto Arial/1} c{ 24 auto /1}";
    QTest::newRow("\\deff: its font before \\f and after \\plain")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}a\\f0 b\\plain c}")
        << "a{ 24 auto Courier/1} b{ 24 auto Arial/1} c{ 24 auto Courier/1}";
    QTest::newRow("spaces and line breaks between font entries")
        << QByteArray("{\\rtf1\\deff0{\\fonttbl\r\n\r\n{\\f0 Arial;} {\\f1\\fcharset204 Arial;}\r\n {\\f2 Courier;} }"
                      "a\\f1 b\\f2 c}")
        << "a{ 24 auto Arial/1} b{ 24 auto Arial/204} c{ 24 auto Courier/1}";
    // The fallback is font 0, named by \deff0, and not Courier, which was in use just before.
    QTest::newRow("a font that the table lacks is the \\deff font")
        << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f1 a\\f9898 b}")
        << "a{ 24 auto Courier/1} b{ 24 auto Arial/1}";
    QTest::newRow("super, sub, raised and lowered")
        << QByteArray("{\\rtf1 a\\super b\\nosupersub c\\sub d\\plain e\\up f\\up3 g\\dn4 h\\up0 i{\\super j}k}")
        << "a{ 24 auto /1} b{^ 24 auto /1} c{ 24 auto /1} d{_ 24 auto /1} e{ 24 auto /1} f{+6 24 auto /1} "
           "g{+3 24 auto /1} h{-4 24 auto /1} i{ 24 auto /1} j{^ 24 auto /1} k{ 24 auto /1}";
    QTest::newRow("a group restores the format") << QByteArray("{\\rtf1 {\\b a}b}") << "a{b 24 auto /1} b{ 24 auto /1}";
    QTest::newRow("tabs and line breaks carry the format")
        << QByteArray("{\\rtf1 \\b a\\tab\\line}") << "a{b 24 auto /1} <tab>{b 24 auto /1} <line>{b 24 auto /1}";
    // -10179 and -9047 plus 65536 are D83D and DCA9, the halves of U+1F4A9. The character is
    // reported once, with the bold that came before its second half.
    QTest::newRow("format change inside a surrogate pair keeps the pair")
        << QByteArray("{\\rtf1\\u-10179?\\b\\u-9047?}") << QString::fromUtf8("\xF0\x9F\x92\xA9{b 24 auto /1}");
}

void TestReaderFormat::characters()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    bool ok = false;
    rtf::Document document = readChecked(data.toStdString(), &ok);
    QVERIFY(ok);
    QCOMPARE(describeRuns(document), expected);
}

// A paragraph is its alignment letter, indents and spacing, then its list label and tab stops if
// it has them. A bar stands between paragraphs.
void TestReaderFormat::paragraphs_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all properties, inherited without \\pard")
        << QByteArray("{\\rtf1 \\qc\\li720\\ri360\\fi-360\\sb120\\sa240 a\\par b}")
        << "C li720 ri360 fi-360 sb120 sa240 | C li720 ri360 fi-360 sb120 sa240";
    QTest::newRow("\\pard resets") << QByteArray("{\\rtf1 \\qr\\li5 a\\par\\pard b}")
                                   << "R li5 ri0 fi0 sb0 sa0 | L li0 ri0 fi0 sb0 sa0";
    // A paragraph takes the format in force when it ends, so \qc counts although it follows the a.
    // The last one has no \par and takes the format at the end of the document.
    QTest::newRow("the format at \\par is the paragraph's")
        << QByteArray("{\\rtf1 a\\qc\\par\\pard b\\qj}") << "C li0 ri0 fi0 sb0 sa0 | J li0 ri0 fi0 sb0 sa0";
    QTest::newRow("alignments")
        << QByteArray("{\\rtf1 \\qj a\\par\\qd b\\par\\ql c\\par\\qr d}")
        << "J li0 ri0 fi0 sb0 sa0 | J li0 ri0 fi0 sb0 sa0 | L li0 ri0 fi0 sb0 sa0 | R li0 ri0 fi0 sb0 sa0";
    QTest::newRow("\\lin and \\rin") << QByteArray("{\\rtf1 \\lin100\\rin200 a}") << "L li100 ri200 fi0 sb0 sa0";
    QTest::newRow("a group restores the paragraph format")
        << QByteArray("{\\rtf1 {\\qc a\\par}b}") << "C li0 ri0 fi0 sb0 sa0 | L li0 ri0 fi0 sb0 sa0";
    QTest::newRow("empty document") << QByteArray("{\\rtf1}") << "L li0 ri0 fi0 sb0 sa0";
    // The number after list counts the label's tabs. A label in mid-paragraph, as after c, or one
    // without a closing tab, as 2. is, makes no list item.
    QTest::newRow("list labels begin a paragraph and end with a tab")
        << QByteArray("{\\rtf1 {\\pntext\\'b7\\tab}a\\par {\\listtext\\tab 1.\\tab}b\\par c{\\pntext x\\tab}d\\par "
                      "{\\listtext 2.}e}")
        << "L li0 ri0 fi0 sb0 sa0 list1 | L li0 ri0 fi0 sb0 sa0 list2 | L li0 ri0 fi0 sb0 sa0 | L li0 ri0 fi0 sb0 sa0";
    // A kind such as \tqr holds for the next stop only: the bar at 4000 uses it up, so 4320 is a
    // plain stop. Bars and leaders are not reported.
    QTest::newRow("tab stops, their kinds, leaders and bars")
        << QByteArray("{\\rtf1 \\tx720\\tqc\\tx1440\\tqr\\tldot\\tx2880\\tqdec\\tx3600\\tqr\\tb4000\\tx4320 a\\par "
                      "b\\par\\pard c}")
        << "L li0 ri0 fi0 sb0 sa0 tabs 720 C1440 R2880 D3600 4320 | L li0 ri0 fi0 sb0 sa0 tabs 720 C1440 R2880 D3600 "
           "4320 | L li0 ri0 fi0 sb0 sa0";
}

// The rendering leaves out the text, so a row here checks formats and the number of paragraphs
// only.
void TestReaderFormat::paragraphs()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    bool ok = false;
    rtf::Document document = readChecked(data.toStdString(), &ok);
    QVERIFY(ok);
    QCOMPARE(describeParagraphs(document), expected);
}

QTEST_GUILESS_MAIN(TestReaderFormat)
#include "test_reader_format.moc"
