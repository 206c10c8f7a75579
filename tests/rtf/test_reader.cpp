// What the reader reads as text: lexical rules, code pages, Unicode escapes,
// destinations, tables and damaged input.
#include "checked_document.h"

#include "rtf/reader.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Feeds small RTF strings to the detector and the reader and compares the verdict or the text that
// comes out. Qt Test calls each slot ending in _data first, then runs the slot of the same name
// once for each row, so column names must match the QFETCH names. The text tests share one path:
// the bytes go through READ_TEXT_OR_FAIL into a string, which is compared as a QString. No state
// passes between tests, so rows can be added or moved freely.
class TestReader : public QObject {
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void notRtfLeavesSinkAlone();
    void text_data();
    void text();
    void pieceAnywhereInLongText_data();
    void pieceAnywhereInLongText();
};

// Only a byte-order mark and white space may stand before the opening brace, and line ends may
// part the brace from \rtf. Anything else in front makes the data something other than RTF.
void TestReader::detection_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("plain header") << "{\\rtf1\\ansi x}"_ba << true;
    QTest::newRow("version zero, no number") << "{\\rtf x}"_ba << true;
    QTest::newRow("white space before") << " \r\n\t{\\rtf1 x}"_ba << true;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF{\\rtf1 x}"_ba << true;
    QTest::newRow("line break after brace") << "{\n\\rtf1 x}"_ba << true;
    // Control words are case-sensitive, so \RTF1 is a different word.
    QTest::newRow("upper case") << "{\\RTF1 x}"_ba << false;
    QTest::newRow("inside html") << "<html>{\\rtf1 x}</html>"_ba << false;
    QTest::newRow("empty") << ""_ba << false;
    QTest::newRow("brace only") << "{"_ba << false;
    QTest::newRow("cut keyword") << "{\\rt"_ba << false;
    QTest::newRow("no brace") << "\\rtf1 x"_ba << false;
    QTest::newRow("plain Polish text") << "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 {\\rtf1}"_ba << false;
}

void TestReader::detection()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtf);
    QCOMPARE(rtf::looksLikeRtf(data.toStdString()), rtf);
}

// A refused input must reach the sink with no paragraph and no end call, so that a caller can
// still use the same sink for another format.
void TestReader::notRtfLeavesSinkAlone()
{
    CheckedDocument sink;
    QCOMPARE(rtf::read("plain text", sink), rtf::ReadStatus::NotRtf);
    QVERIFY(sink.document.paragraphs().empty());
    QVERIFY(!sink.document.ended());
}

// Expected text closes every paragraph with a line feed, also the last one when the file has no
// \par for it. An empty paragraph left after a final \par adds nothing.
void TestReader::text_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const QByteArray &data, const QString &expected) {
        QTest::newRow(name) << data << expected;
    };
    // Lexical rules
    row("one paragraph", "{\\rtf1 Hello}", u"Hello\n"_s);
    row("breaks and a final empty paragraph", "{\\rtf1 a\\par b\\par}", u"a\nb\n"_s);
    // The digit ends the word's letters and the f ends its number, so foobar is text although no
    // space parts them.
    row("word ends at a non-letter", "{\\rtf1foobar}", u"foobar\n"_s);
    row("raw line ends are not text", "{\\rtf1 a\r\nb\rc\nd}", u"abcd\n"_s);
    // A carriage return and line feed after the backslash count as one break, not two.
    row("backslash and line end is a paragraph", "{\\rtf1 a\\\nb\\\r\nc}", u"a\nb\nc\n"_s);
    row("raw tab is a tab", "{\\rtf1 a\tb}", u"a\tb\n"_s);
    row("line break", "{\\rtf1 a\\line b}", u"a\nb\n"_s);
    row("control symbols", "{\\rtf1 \\{\\}\\\\\\~\\_\\-}", u"{}\\\u00A0\u2011\u00AD\n"_s);
    row("named characters", "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
        u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022\n"_s);
    // The length is given because a QByteArray made from a plain C string would stop at the NUL.
    row("NUL bytes dropped", QByteArray("{\\rtf1 a\0b}", 11), u"ab\n"_s);
    // Code pages
    row("\\'hh in windows-1252 by default", "{\\rtf1\\ansi \\'e9}", u"\u00E9\n"_s);
    row("\\'hh in \\ansicpg", "{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'a3}", u"\u0105\u0141\n"_s);
    // Byte B9 is U+0105 in windows-1250 but U+00B9 in windows-1252, so the result shows which page
    // was used.
    row("font charset wins over \\ansicpg",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset238 A;}{\\f1\\fnil\\fcharset204 B;}}\\f0\\'b9\\f1\\'c0}",
        u"\u0105\u0410\n"_s);
    row("fonts in turn, each in its own page",
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset238 A;}{\\f1\\fnil\\fcharset204 B;}}"
        "\\f0\\'b9\\f1\\'c0\\f0\\'b9\\f1\\'c0}",
        u"\u0105\u0410\u0105\u0410\n"_s);
    // Fonts 1 and 2 are unknown when first used, and so is default font 0, which leaves the
    // document's own page: B9 gives U+00B9. Only the text after the table gets windows-1250.
    row("a font defined after its text decodes only what follows",
        "{\\rtf1\\ansi\\f1\\'b9{\\fonttbl{\\f1\\fcharset238 B;}}\\f1\\'b9\\f2\\'b9}", u"\u00B9\u0105\u00B9\n"_s);
    row("\\cpg wins over charset", "{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1251 A;}}\\f0\\'c0}", u"\u0410\n"_s);
    row("\\deff font before any \\f and after \\plain",
        "{\\rtf1\\deff1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset238 B;}}\\'b9\\f0\\'b9\\plain\\'b9}",
        u"\u0105\u00B9\u0105\n"_s);
    row("unknown font number uses the default font", "{\\rtf1{\\fonttbl{\\f0\\fcharset238 A;}}\\f9\\'b9}",
        u"\u0105\n"_s);
    row("flat font table", "{\\rtf1{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fcharset238 Arial;}\\f1\\'b9}",
        u"\u0105\n"_s);
    // A trail byte may be plain ASCII, such as V or @, so a lead byte has to wait for the next
    // text byte before it is decoded.
    row("Shift-JIS pairs, trail byte escaped or literal",
        "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0\\'82\\'a0\\'83V\\'87@}", u"\u3042\u30B7\u2460\n"_s);
    row("GBK, Hangul and Big5 pairs",
        "{\\rtf1{\\fonttbl{\\f0\\fcharset134 G;}{\\f1\\fcharset129 H;}{\\f2\\fcharset136 B;}}"
        "\\f0\\'d6\\'d0\\f1\\'c7\\'d1\\f2\\'a4\\'a4}",
        u"\u4E2D\uD55C\u4E2D\n"_s);
    // The c is written \x63 because C++ would read \xb9c as one hex escape.
    row("raw 8-bit bytes in the font's page", "{\\rtf1\\ansi\\ansicpg1250 Zaj\xb9\x63}", u"Zaj\u0105c\n"_s);
    row("UTF-8 page", "{\\rtf1\\ansi\\ansicpg65001 \\'c5\\'bc\xc3\xb3}", u"\u017C\u00F3\n"_s);
    row("Mac Roman", "{\\rtf1\\mac \\'8e}", u"\u00E9\n"_s);
    // Taken as an unsigned 16-bit number -535 would be 65001, the UTF-8 page, where a lone E9 is
    // malformed; the row expects windows-1252 instead.
    row("unusable \\ansicpg falls back to windows-1252", "{\\rtf1\\ansi\\ansicpg0 \\'e9\\ansicpg-535 \\'e9}",
        u"\u00E9\u00E9\n"_s);
    // The byte is added to F000, so B7 becomes U+F0B7.
    row("symbol font bytes in the private-use area", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0\\'b7}",
        u"\uF0B7\n"_s);
    // A first character that is no hex digit stays as text, while a single digit before the brace
    // is lost with its escape.
    row("malformed hex escape", "{\\rtf1 a\\'zb\\'e}", u"azb\n"_s);
    // Unicode
    row("\\u with fallback", "{\\rtf1\\u322?x}", u"\u0142x\n"_s);
    // Adding 65536 gives D83D and DCA9, the two halves of U+1F4A9. The first question mark is
    // skipped as fallback and must not part them.
    row("negative \\u gives a surrogate pair", "{\\rtf1\\u-10179?\\u-9047?}", u"\U0001F4A9\n"_s);
    row("\\uc2 skips two hex escapes", "{\\rtf1\\uc2\\u321\\'a3\\'a3B}", u"\u0141B\n"_s);
    // The skipped \par makes no paragraph, and the space after it belongs to the word.
    row("a control word is one fallback unit", "{\\rtf1\\uc1\\u380\\par F}", u"\u017CF\n"_s);
    row("a brace ends the fallback", "{\\rtf1\\uc1\\u322{\\i x}}", u"\u0142x\n"_s);
    row("\\uc0 skips nothing", "{\\rtf1\\uc0\\u322 x}", u"\u0142x\n"_s);
    row("\\uc is restored with its group", "{\\rtf1{\\uc0}\\u322?x}", u"\u0142x\n"_s);
    // The word and its three data bytes abc go together as one unit, which leaves d.
    row("\\bin is one fallback unit", "{\\rtf1\\uc1\\u322\\bin3 abcd}", u"\u0142d\n"_s);
    row("fallback spans text tokens", "{\\rtf1\\uc3\\u322 a\\'e9bc}", u"\u0142c\n"_s);
    row("lone surrogates", "{\\rtf1\\uc0\\u-10240 x\\u-9216 y}", u"\uFFFDx\uFFFDy\n"_s);
    // Destinations
    row("tables and metadata are not text",
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s1 Normal;}}"
        "{\\info{\\title T}{\\author A}}{\\*\\generator G;}Body}",
        u"Body\n"_s);
    row("pictures", "{\\rtf1 a{\\pict\\pngblip 89504e47}{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 00}}b}",
        u"ab\n"_s);
    row("object shows its result", "{\\rtf1 {\\object\\objemb{\\*\\objclass Word}{\\*\\objdata 0102}{\\result shown}}}",
        u"shown\n"_s);
    row("headers, footers, footnotes", "{\\rtf1 {\\header H}{\\footerl F}a{\\footnote N}b}", u"ab\n"_s);
    row("unknown \\* destination", "{\\rtf1 a{\\*\\unknownword hidden{\\b nested}}b}", u"ab\n"_s);
    row("unknown word without \\*", "{\\rtf1 a{\\unknownword shown}b}", u"ashownb\n"_s);
    row("\\* inside a group is no destination", "{\\rtf1 {\\b\\*\\cs7 shown}}", u"shown\n"_s);
    // The star is not behind a backslash, so it shows as text, but \generator still hides the rest
    // of its group.
    row("star-brace corruption", "{\\rtf1 a{*\\generator X;}b}", u"a*b\n"_s);
    row("list tables and the like",
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext \\'01\\u8226 ;}}}}{\\*\\listoverridetable x}"
        "{\\*\\themedata 00}{\\*\\datastore 00}{\\*\\latentstyles x}{\\*\\xmlnstbl x}t}",
        u"t\n"_s);
    row("field result, not instruction", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
        u"link\n"_s);
    row("field instruction without \\*", "{\\rtf1 {\\field{\\fldinst{PAGE}}{\\fldrslt 3}}}", u"3\n"_s);
    row("list text is shown", "{\\rtf1 {\\listtext 1.\\tab}Item\\par{\\pntext \\'b7\\tab}Old}",
        u"1.\tItem\n\u00B7\tOld\n"_s);
    row("\\upr shows the Unicode copy", "{\\rtf1 {\\upr{G}{\\*\\ud{\\u915?}}}}", u"\u0393\n"_s);
    // The first five data bytes are {}}\x, and the picture's four are braces; the fifth brace
    // closes the picture.
    row("\\bin data is never tokenized", "{\\rtf1 a\\bin5 {}}\\x{\\pict\\bin4 }}}}}b}", u"ab\n"_s);
    // The mark inside the footnote does not advance the count, so the next one in the body is 2.
    row("footnote marks are numbered", "{\\rtf1 a{\\super\\chftn}{\\footnote{\\super\\chftn} n}b{\\chftn}}",
        u"a1b2\n"_s);
    // Structure
    row("table cells and rows",
        "{\\rtf1\\trowd\\cellx1\\cellx2 \\intbl a\\cell b\\cell\\row \\intbl c\\cell\\cell d\\cell\\row}",
        u"a\tb\nc\t\td\n"_s);
    // A \page in mid-paragraph ends it, while \sect or \page straight after \par adds no empty
    // paragraph.
    row("page and section breaks", "{\\rtf1 a\\page b\\par\\sect c\\par\\page}", u"a\nb\nc\n"_s);
    // Damage
    row("truncated text", "{\\rtf1 abc", u"abc\n"_s);
    row("truncated in a group", "{\\rtf1 {\\b x", u"x\n"_s);
    row("truncated in a control word", "{\\rtf1 x\\pa", u"x\n"_s);
    row("truncated after a backslash", "{\\rtf1 x\\", u"x\n"_s);
    // The 24 bytes take in the written NUL and the literal's own terminator.
    row("junk after the outer group", QByteArray("{\\rtf1 a}b}\\par junk\r\n\0", 24), u"a\n"_s);
    row("byte-order mark and white space", "\xEF\xBB\xBF \r\n{\\rtf1 a}", u"a\n"_s);
    row("huge parameters", "{\\rtf1\\fs99999999999999999999\\li-99999999999999999 a\\u99999999999999 b}",
        u"a\uFFFD\n"_s);
}

void TestReader::text()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    std::string actual;
    READ_TEXT_OR_FAIL(data.toStdString(), actual);
    QCOMPARE(QString::fromStdString(actual), expected);
}

// Body text is taken many bytes at a time and handed on in chunks; a piece
// of text that needs a closer look must read the same wherever it falls.
void TestReader::pieceAnywhereInLongText_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, int code_page, const QByteArray &piece, const QString &expected) {
        QTest::newRow(name) << code_page << piece << expected;
    };
    row("hex escape", 1250, "\\'b9", u"\u0105"_s);
    row("escaped backslash and braces", 1250, "\\\\\\{\\}", u"\\{}"_s);
    row("raw 8-bit byte", 1250, "\xb3", u"\u0142"_s);
    row("raw line end", 1250, "\r\n", u""_s);
    row("raw control character", 1250, "\x01", u"\u0001"_s);
    row("DEL", 1250, "\x7f", u"\u007F"_s);
    row("escaped tab", 1250, "\\'09", u"\t"_s);
    row("malformed hex escape", 1250, "\\'g", u"g"_s);
    // The closing space is needed: without it the filler letters after the piece would become part
    // of the word.
    row("control word", 1250, "\\emdash ", u"\u2014"_s);
    row("Unicode escape", 1250, "\\u8364?", u"\u20AC"_s);
    row("double-byte pair", 936, "\\'d6\\'d0", u"\u4E2D"_s);
    // The lead byte comes from an escape and the trail byte from raw text, so a pending lead byte
    // must survive the change between the two.
    row("double-byte pair, trail byte raw", 936, "\\'d6\xd0", u"\u4E2D"_s);
    row("UTF-8 sequence", 65001, "\xc5\\'bc", u"\u017C"_s);
}

void TestReader::pieceAnywhereInLongText()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, piece);
    QFETCH(QString, expected);
    // The space ends \ansicpg and is not text, so offsets count from the first filler letter.
    const QByteArray header = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(codePage) + ' ';
    // Offsets in every place of a 16-byte block, and around 4096 and 32768.
    QList<int> offsets;
    // Each turn adds two offsets, i and 4064 + i, since + binds tighter than <<. They run over 0
    // to 47 and 4064 to 4111, three blocks of 16 each.
    for (int i = 0; i < 48; ++i)
        offsets << i << 4064 + i;
    for (int i = 0; i < 16; ++i)
        offsets << 32760 + i;
    for (int offset : offsets) {
        // Three pieces in a row also test one that starts right where another ended.
        for (int repeats : {1, 3}) {
            // Forty letters leave at least one whole 16-byte block of plain text after the piece,
            // whatever its alignment.
            QByteArray data = header + QByteArray(offset, 'a') + piece.repeated(repeats) + QByteArray(40, 'b') + '}';
            std::string actual;
            READ_TEXT_OR_FAIL(data.toStdString(), actual);
            QString wanted = QString(offset, u'a') + expected.repeated(repeats) + QString(40, u'b') + u'\n';
            // Compared by hand so that a failure names the offset and count instead of printing
            // strings of up to 32 thousand letters; QFAIL leaves the test at the first mismatch.
            if (QString::fromStdString(actual) != wanted)
                QFAIL(qPrintable(u"piece at %1, %2 times"_s.arg(offset).arg(repeats)));
        }
    }
}

QTEST_GUILESS_MAIN(TestReader)
#include "test_reader.moc"
