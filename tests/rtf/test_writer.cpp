// The RTF the writer produces: its exact form for a small document, escapes,
// code pages and line lengths.
#include "char_formats.h"
#include "checked_document.h"

#include "rtf/document.h"
#include "rtf/list_label.h"
#include "rtf/writer.h"

#include <QTest>

#include <sstream>

using namespace Qt::StringLiterals;

class TestWriter : public QObject {
    Q_OBJECT

private slots:
    void wholeDocument();
    void emptyDocument();
    void noFontAndRaisedText_data();
    void noFontAndRaisedText();
    void listLabels_data();
    void listLabels();
    void droppedLabels_data();
    void droppedLabels();
    void itemEndsOnBaseline();
    void escapes_data();
    void escapes();
    void shortLines();
};

void TestWriter::wholeDocument()
{
    rtf::Writer writer;
    rtf::CharFormat arial = font("Arial", 238);
    rtf::CharFormat red = arial;
    red.bold = true;
    red.color = rtf::Color::rgb(255, 0, 0);
    red.size_half_points = 20;
    rtf::ParaFormat centred;
    centred.alignment = rtf::Alignment::Center;
    centred.first_line_indent = -360;
    writer.text(u"Za\u017C\u00F3\u0142\u0107 ", arial);
    writer.text(u"g\u0119\u015Bl\u0105", red);
    writer.tab(red);
    writer.endParagraph(centred);
    writer.text(u"1", font("Courier New", 0));
    writer.endDocument(rtf::ParaFormat{});
    const std::string expected =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}{\\f1\\fnil\\fcharset0 Courier New;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\uc1\r\n"
        "\\pard\\qc\\fi-360\\f0 Za\\'bf\\'f3\\'b3\\'e6 \\fs20\\b\\cf1 g\\'ea\\'9cl\\'b9\\tab\\par\r\n"
        "\\pard\\f1\\fs24\\b0\\cf0 1}\r\n";
    QCOMPARE(QString::fromStdString(writer.takeResult()), QString::fromStdString(expected));
    QVERIFY(writer.takeResult().empty());
}

// Text in no font names none (and then the header no \\deff). Where the
// document says it holds such text, text in a font goes in a group, whose end
// returns to none and to the formats before it, also at a paragraph's end;
// otherwise \\plain returns to none, and the formats it resets are given again.
void TestWriter::noFontAndRaisedText_data()
{
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("announced") << true
                               << u"\\pard\\fs20 a\\u281?{\\f0\\super\\dn4 b}c{\\f0\\super\\dn4 b}\\par\r\n"
                                  "\\pard c}\r\n"_s;
    QTest::newRow("unannounced") << false
                                 << u"\\pard\\fs20 a\\u281?\\f0\\super\\dn4 b\\plain\\fs20 c\\f0\\super\\dn4 b\\par\r\n"
                                    "\\pard\\plain\\fs20 c}\r\n"_s;
}

void TestWriter::noFontAndRaisedText()
{
    QFETCH(bool, announced);
    QFETCH(QString, expected);
    rtf::Writer writer;
    if (announced)
        writer.expectTextInNoFont();
    rtf::CharFormat none;
    none.size_half_points = 20;
    rtf::CharFormat raised = font("Arial", rtf::kDefaultCharset);
    raised.size_half_points = 20;
    raised.vertical = rtf::VerticalAlign::Superscript;
    raised.raise_half_points = -4;
    writer.text(u"a\u0119", none);
    writer.text(u"b", raised);
    writer.text(u"c", none);
    writer.text(u"b", raised);
    writer.endParagraph(rtf::ParaFormat{});
    writer.text(u"c", none);
    writer.endDocument(rtf::ParaFormat{});
    QCOMPARE(QString::fromStdString(writer.takeResult()),
             u"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil Arial;}}\r\n{\\colortbl ;}\r\n\\uc1\r\n"_s + expected);
}

// A list paragraph's label goes in {\\pntext}, ending with its last tab,
// and is described by {\\*\\pn} among the paragraph's words; what follows
// the label is in the format in force before it. Read back, the words give
// the item its numbering.
void TestWriter::listLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bullet")
        << u"\u2022"_s << 1
        << u"\\pard\\fi-360\\f0 a\\par\r\n\\pard\\fi-360{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb "
           "\\u8226?}}{\\pntext\\f1\\b\\'95\\tab}b"_s;
    QTest::newRow("number, after a tab")
        << u"12)"_s << 2
        << u"\\pard\\fi-360\\f0 a\\par\r\n\\pard\\fi-360{\\*\\pn\\pnlvlbody\\pndec\\pnf1"
           "\\pnstart12\\pnindent0{\\pntxta )}}{\\pntext\\f1\\b\\tab 12)\\tab}b"_s;
}

void TestWriter::listLabels()
{
    QFETCH(QString, label);
    QFETCH(int, tabs);
    QFETCH(QString, expected);
    const rtf::CharFormat text = font("Arial", rtf::kDefaultCharset);
    rtf::CharFormat symbol = font("Symbol", rtf::kDefaultCharset);
    symbol.bold = true;
    rtf::Document document;
    rtf::ParaFormat item;
    item.first_line_indent = -360;
    item.list_label_tabs = tabs;
    // The first paragraph says it is an item but has no tab to end a
    // label: its text stays text, and it is written as no item.
    document.text(u"a", text);
    document.endParagraph(item);
    if (tabs == 2)
        document.tab(symbol);
    document.text(label.toStdU16String(), symbol);
    document.tab(symbol);
    document.text(u"b", text);
    document.endDocument(item);
    const std::string out = rtf::write(document);
    const std::size_t body = out.find("\\uc1\r\n");
    QVERIFY(body != std::string::npos);
    QCOMPARE(QString::fromStdString(out.substr(body + 6, out.size() - body - 6 - 3)), expected);

    // Read back, the item's numbering is what the words told of its label.
    rtf::Document back;
    QCOMPARE(rtf::read(out, back), rtf::ReadStatus::Ok);
    rtf::Paragraph numbered = document.paragraphs().back();
    numbered.format.list = rtf::numberingOfLabel(label.toStdU16String(), symbol);
    QCOMPARE(back.paragraphs().back(), numbered);
}

// A paragraph announced as a list item whose text has fewer tabs than its
// label (an edit took one out) is written as plain text, every character
// of it read back, whether its text starts with a change of format or in
// the format already in force.
void TestWriter::droppedLabels_data()
{
    QTest::addColumn<bool>("sameFont");
    QTest::addColumn<int>("tabs");
    QTest::newRow("font in force, no tab") << true << 1;
    QTest::newRow("font in force, one tab of two") << true << 2;
    QTest::newRow("another font, no tab") << false << 1;
}

void TestWriter::droppedLabels()
{
    QFETCH(bool, sameFont);
    QFETCH(int, tabs);
    const rtf::CharFormat arial = font("Arial", 238);
    const rtf::CharFormat label = sameFont ? arial : font("Courier New", 238);
    rtf::ParaFormat item;
    item.list_label_tabs = tabs;
    rtf::Document document;
    document.text(u"w", arial);
    document.endParagraph({});
    document.text(u"a\u017C .", label);
    if (tabs == 2) {
        document.tab(label);
        document.text(u"b", label);
    }
    document.endDocument(item);
    const std::string out = rtf::write(document);
    rtf::Document back;
    QCOMPARE(rtf::read(out, back), rtf::ReadStatus::Ok);
    QCOMPARE(QString::fromStdU16String(back.plainText()), QString::fromStdU16String(document.plainText()));
}

// Other programs draw an item's label in the format in force at its
// paragraph's end: an item whose text ends raised ends on the baseline,
// another paragraph as its text does.
void TestWriter::itemEndsOnBaseline()
{
    rtf::CharFormat raised = font("Arial", rtf::kDefaultCharset);
    raised.vertical = rtf::VerticalAlign::Superscript;
    raised.raise_half_points = 4;
    rtf::ParaFormat item;
    item.list_label_tabs = 1;
    rtf::Document document;
    document.text(u"1.", raised);
    document.tab(raised);
    document.text(u"x", raised);
    document.endParagraph(item);
    document.text(u"y", raised);
    document.endDocument(rtf::ParaFormat{});
    const std::string out = rtf::write(document);
    QVERIFY2(out.find("\\up4 x\\nosupersub\\up0\\par\r\n\\pard\\super\\up4 y}") != std::string::npos, out.c_str());
    rtf::Document back;
    QCOMPARE(rtf::read(out, back), rtf::ReadStatus::Ok);
    QCOMPARE(back.paragraphs().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        QVERIFY(back.paragraphs()[i].runs == document.paragraphs()[i].runs);
}

void TestWriter::emptyDocument()
{
    rtf::Document empty;
    empty.endDocument(rtf::ParaFormat{});
    QCOMPARE(QString::fromStdString(rtf::write(empty)),
             u"{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl}\r\n{\\colortbl ;}\r\n\\uc1\r\n\\pard}\r\n"_s);
}

void TestWriter::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("RTF's own characters") << u"\\{}"_s << "Arial" << 1 << u"\\\\\\{\\}"_s;
    QTest::newRow("code page 1250 as \\'hh") << u"\u0105\u20AC"_s << "Arial" << 1 << u"\\'b9\\'80"_s;
    QTest::newRow("outside the page as \\uN?")
        << u"\u0416\u4E2D"_s << "Arial" << 238 << u"\\dbch\\af0\\loch\\u1046?\\u20013?"_s;
    QTest::newRow("above 32767 as negative") << u"\uFB01"_s << "Arial" << 1 << u"\\u-1279?"_s;
    QTest::newRow("surrogate pair as two \\uN") << u"\U0001F600"_s << "Arial" << 1 << u"\\u-10179?\\u-8704?"_s;
    QTest::newRow("lone surrogate as U+FFFD") << QString(QChar(0xD800)) << "Arial" << 1 << u"\\u-3?"_s;
    QTest::newRow("control character") << QString(QChar(1)) << "Arial" << 1 << u"\\u1?"_s;
    QTest::newRow("western font uses its own page") << u"\u00E9\u0105"_s << "Arial" << 0 << u"\\'e9\\u261?"_s;
    QTest::newRow("symbol font letters as \\uN") << u"a\uF0B7"_s << "Symbol" << 2 << u"\\u97?\\'b7"_s;
    QTest::newRow("double-byte font: ASCII raw, the rest \\uN")
        << u"a\u3042"_s << "MS Mincho" << 128 << u"\\dbch\\af0\\loch a\\u12354?"_s;
}

void TestWriter::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, fontName);
    QFETCH(int, charset);
    QFETCH(QString, expected);
    rtf::Writer writer;
    writer.text(text.toStdU16String(), font(fontName.toStdString(), charset));
    writer.endDocument(rtf::ParaFormat{});
    std::string out = writer.takeResult();
    std::string body_start = "\\uc1\r\n\\pard\\f0";
    std::size_t at = out.find(body_start);
    QVERIFY(at != std::string::npos);
    std::string body = out.substr(at + body_start.size());
    body = body.substr(0, body.size() - 3); // "}\r\n"
    if (body.starts_with(' '))
        body.erase(0, 1);
    QCOMPARE(QString::fromStdString(body), expected);
}

// Lines stay short whatever the text, and the end is exactly "}\r\n".
void TestWriter::shortLines()
{
    rtf::Writer writer;
    std::u16string text;
    for (int i = 0; i < 20000; ++i)
        text += (i % 7 == 0) ? u'\u0105' : (i % 11 == 0) ? u'\u4E2D' : static_cast<char16_t>(u'a' + i % 26);
    rtf::CharFormat bold = font("Arial", 238);
    bold.bold = true;
    writer.text(text, font("Arial", 238));
    for (int i = 0; i < 500; ++i)
        writer.text(u"x", i % 2 ? bold : font("Arial", 238));
    writer.endDocument(rtf::ParaFormat{});
    std::string out = writer.takeResult();
    QVERIFY(out.ends_with("}\r\n"));
    QCOMPARE(out.find('\0'), std::string::npos);
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        QVERIFY2(line.size() <= 255, line.c_str());
    CheckedDocument back;
    QCOMPARE(rtf::read(out, back), rtf::ReadStatus::Ok);
    QCOMPARE(back.document.paragraphs().front().runs.front().text, text + u"x");
}

QTEST_GUILESS_MAIN(TestWriter)
#include "test_writer.moc"
