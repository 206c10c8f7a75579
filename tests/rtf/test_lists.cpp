// Lists of the list table: what the reader keeps of each level, the list
// each paragraph names, and the list table the writer writes back, so that
// other programs number and label the paragraphs as the original made them.
#include "rtf/document.h"
#include "rtf/list_format.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QTest>

#include <string>

using namespace Qt::StringLiterals;

class TestLists : public QObject {
    Q_OBJECT

private slots:
    void levels_data();
    void levels();
    void restartAndSharing();
    void overrides_data();
    void overrides();
    void labelFormat();
    void labelWithoutFont_data();
    void labelWithoutFont();
    void styleColour_data();
    void styleColour();
    void symbolBullets_data();
    void symbolBullets();
    void damagedTables_data();
    void damagedTables();
    void paragraphNumberings_data();
    void paragraphNumberings();
    void labelWithoutNumbering();
    void documentWithoutLists();
};

namespace {

rtf::Document read(const std::string &data)
{
    rtf::Document document;
    rtf::read(data, document);
    return document;
}

// A file with one list (\ls1) of the given levels' words, whose paragraphs
// are `body`.
std::string fileWithList(const std::string &levels, const std::string &body)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
           "{\\*\\listtable{\\list\\listtemplateid7\\listhybrid"
           + levels
           + "{\\listname ;}\\listid42}}"
             "{\\*\\listoverridetable{\\listoverride\\listid42\\listoverridecount0\\ls1}}"
           + body + "}";
}

const rtf::ListLevel &levelOf(const rtf::Paragraph &paragraph)
{
    return (*paragraph.format.list).definition->levels.at(std::size_t(paragraph.format.list_level));
}

} // namespace

// Each kind of list keeps how its label is made, and comes back the same
// after a write; the written file names the list on each paragraph.
void TestLists::levels_data()
{
    QTest::addColumn<QByteArray>("levels");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("numbers");
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("written");
    const QByteArray decimal = "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
                               "\\fi-360\\li720}";
    QTest::newRow("bullet") << QByteArray("{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ;}{\\levelnumbers;}"
                                          "\\fi-360\\li720}")
                            << 0 << 23 << u"\u2022"_s << QByteArray() << 1
                            << QByteArray("\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0"
                                          "\\levelstartat1{\\leveltext\\'01\\u8226?;}{\\levelnumbers;}");
    QTest::newRow("decimal") << decimal << 0 << 0 << u"\x00."_s << QByteArray("\x01", 1) << 1
                             << QByteArray("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}");
    QTest::newRow("lower letters from c, in parentheses")
        << QByteArray("{\\listlevel\\levelnfc4\\levelstartat3{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}}") << 0
        << 4 << u"(\x00)"_s << QByteArray("\x02", 1) << 3
        << QByteArray("\\levelnfc4\\levelnfcn4\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat3"
                      "{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}");
    QTest::newRow("upper roman, right aligned")
        << QByteArray(
               "{\\listlevel\\levelnfc1\\leveljc2\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}")
        << 0 << 1 << u"\x00."_s << QByteArray("\x01", 1) << 1 << QByteArray("\\levelnfc1\\levelnfcn1\\leveljc2");
    QTest::newRow("nested, with the numbers of both levels")
        << decimal
               + "{\\listlevel\\levelnfc0\\levelstartat1\\levellegal{\\leveltext\\'04\\'00.\\'01.;}"
                 "{\\levelnumbers\\'01\\'03;}\\fi-360\\li1440}"
        << 1 << 0 << u"\x00.\x01."_s << QByteArray("\x01\x03", 2) << 1
        << QByteArray("\\levellegal{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}");
}

void TestLists::levels()
{
    QFETCH(QByteArray, levels);
    QFETCH(int, level);
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(QByteArray, numbers);
    QFETCH(int, start);
    QFETCH(QByteArray, written);
    const std::string body = "\\pard\\ls1\\ilvl" + std::to_string(level) + "{\\listtext 1.\\tab}one\\par two}";
    const rtf::Document document = read(fileWithList(levels.toStdString(), body));
    QCOMPARE(document.paragraphs().size(), 2u);
    const rtf::Paragraph &item = document.paragraphs()[0];
    QVERIFY(item.format.list);
    QCOMPARE(int(item.format.list_level), level);
    QCOMPARE(item.format.list_label_tabs, 1);
    const rtf::ListLevel &kept = levelOf(item);
    QCOMPARE(kept.number_style, style);
    QCOMPARE(QString::fromStdU16String(kept.text), text);
    QCOMPARE(QByteArray::fromStdString(kept.numbers), numbers);
    QCOMPARE(kept.start_at, start);
    // The paragraph after \par keeps its list: only \pard ends it.
    QVERIFY(document.paragraphs()[1].format.list);

    const std::string out = rtf::write(document);
    QVERIFY2(out.find(written.toStdString()) != std::string::npos, out.c_str());
    QVERIFY2(out.find("{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}")
                 != std::string::npos,
             out.c_str());
    const std::string words = level == 0 ? "\\ls1{\\listtext" : "\\ls1\\ilvl1{\\listtext";
    QVERIFY2(out.find(words) != std::string::npos, out.c_str());
    QVERIFY(read(out) == document);
}

// Paragraphs of one \ls share one description; two \ls are two lists, each
// numbered from its start, also when both come from one definition.
void TestLists::restartAndSharing()
{
    const std::string file = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
                             "{\\levelnumbers\\'01;}}\\listid5}}{\\*\\listoverridetable"
                             "{\\listoverride\\listid5\\ls1}{\\listoverride\\listid5\\ls2}}"
                             "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls2 c\\par\\pard d}";
    const rtf::Document document = read(file);
    const auto &paragraphs = document.paragraphs();
    QCOMPARE(paragraphs.size(), 4u);
    QCOMPARE(paragraphs[0].format.list.get(), paragraphs[1].format.list.get());
    QVERIFY(paragraphs[2].format.list.get() != paragraphs[0].format.list.get());
    QCOMPARE((*paragraphs[2].format.list).definition.get(), (*paragraphs[0].format.list).definition.get());
    QVERIFY(!paragraphs[3].format.list);

    const std::string out = rtf::write(document);
    QVERIFY2(out.find("{\\listoverride\\listid1\\listoverridecount0\\ls1}"
                      "{\\listoverride\\listid1\\listoverridecount0\\ls2}")
                 != std::string::npos,
             out.c_str());
    QCOMPARE(out.find("\\listid2"), std::string::npos);
    QVERIFY(out.find("\\pard\\ls2 c") != std::string::npos);
    const rtf::Document back = read(out);
    QVERIFY(back == document);
    QVERIFY(back.paragraphs()[2].format.list.get() != back.paragraphs()[0].format.list.get());
}

// An override that changes levels (\\lfolevel) is a list of its own: a
// start or a whole level in place of its definition's, also where the list
// table lacks the definition it names.
void TestLists::overrides_data()
{
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("start");
    QTest::newRow("start") << QByteArray("{\\listoverride\\listid1\\listoverridecount1"
                                         "{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls2}")
                           << 0 << 7;
    QTest::newRow("whole level") << QByteArray(
        "{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverrideformat"
        "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01*;}{\\levelnumbers;}}}\\ls2}")
                                 << 23 << 1;
    QTest::newRow("of no definition") << QByteArray(
        "{\\listoverride\\listid-2\\listoverridecount1{\\lfolevel\\listoverrideformat"
        "{\\listlevel\\levelnfc4\\levelstartat3{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}}}\\ls2}")
                                      << 4 << 3;
}

void TestLists::overrides()
{
    QFETCH(QByteArray, override);
    QFETCH(int, style);
    QFETCH(int, start);
    const std::string file = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
                             "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
                             + override.toStdString() + "}\\pard\\ls1 a\\par\\pard\\ls2 b}";
    const rtf::Document document = read(file);
    const auto &paragraphs = document.paragraphs();
    QCOMPARE(levelOf(paragraphs[0]).number_style, 0);
    QCOMPARE(levelOf(paragraphs[1]).number_style, style);
    QCOMPARE(levelOf(paragraphs[1]).start_at, start);
    const std::string out = rtf::write(document);
    QVERIFY2(out.find("\\ls2 b") != std::string::npos, out.c_str());
    QVERIFY(read(out) == document);
}

// A label's font, size and style are its level's over the default paragraph
// style's; the style's font is written in a style sheet of the file's, as
// other programs draw a label in it where they drop a symbol font.
void TestLists::labelFormat()
{
    const std::string file = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2 Calibri;}}"
                             "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\f2\\fs22 Normal;}}"
                             "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}"
                             "{\\levelnumbers;}\\f1\\b\\cf1}{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}"
                             "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                             "\\pard\\ls1\\f0 a\\par\\pard\\ls1\\ilvl1\\f0 b}";
    const rtf::Document document = read(file);
    const rtf::ListLevel &bullet = levelOf(document.paragraphs()[0]);
    QCOMPARE(bullet.font_name, "Symbol");
    QCOMPARE(bullet.charset, 2);
    QCOMPARE(bullet.size_half_points, 22);
    QVERIFY(bullet.bold);
    QVERIFY(bullet.color == rtf::Color::rgb(255, 0, 0));
    const rtf::ListLevel &number = levelOf(document.paragraphs()[1]);
    QCOMPARE(number.font_name, "Calibri");
    QVERIFY(!number.bold);

    const std::string out = rtf::write(document);
    QVERIFY2(out.find("{\\f2\\fnil\\fcharset2 Symbol;}") != std::string::npos, out.c_str());
    QVERIFY2(out.find("{\\stylesheet{\\f1 Normal;}}") != std::string::npos, out.c_str());
    QVERIFY2(out.find("{\\levelnumbers;}\\f2\\fs22\\b\\cf1") != std::string::npos, out.c_str());
    QVERIFY(read(out) == document);
}

// A level and style that name no font leave the label in the document's
// default font where the file has a style sheet, and in none otherwise; a
// write and a second read keep it so, though the writer gives a default font.
// Where the sheet has no style 0, the style named Normal is the default one.
void TestLists::labelWithoutFont_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("font");
    QTest::newRow("style sheet") << QByteArray("{\\stylesheet{\\fs20 Normal;}}") << u"Times"_s;
    QTest::newRow("none") << QByteArray() << QString();
    QTest::newRow("style named Normal, no style 0")
        << QByteArray("{\\stylesheet{\\s3\\fs20 Other;}{\\s28\\f0\\fs24 Normal;}}") << u"Arial"_s;
    QTest::newRow("style 0 beside one named Normal")
        << QByteArray("{\\stylesheet{\\s28\\f0 Normal;}{\\s0\\fs20 Body;}}") << u"Times"_s;
}

void TestLists::labelWithoutFont()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, font);
    const std::string file = "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}" + styles.toStdString()
                             + "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01-;}}\\listid1}}"
                               "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1\\f0 a}";
    const rtf::Document document = read(file);
    QCOMPARE(QString::fromStdString(levelOf(document.paragraphs()[0]).font_name), font);
    QCOMPARE(QString::fromStdString((*document.paragraphs()[0].format.list).definition->paragraph_font), font);
    QVERIFY(read(rtf::write(document)) == document);
}

// Other programs draw every label in the default paragraph style's colour,
// and none in a colour of its level's own: the written style sheet carries
// the colour, and a level without one says so, as it would take the style's.
// A style without a font is written without \\deff, which would give it one.
void TestLists::styleColour_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<bool>("levelColoured");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("style's colour")
        << QByteArray("\\deff0{\\stylesheet{\\f0\\cf1 Normal;}}") << QByteArray() << true
        << QByteArray("\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                      "{\\stylesheet{\\f0\\cf1 Normal;}}");
    QTest::newRow("level without colour") << QByteArray("\\deff0{\\stylesheet{\\f0\\cf1 Normal;}}")
                                          << QByteArray("\\cf0") << false << QByteArray("\\fs24\\cf0\\fi0");
    QTest::newRow("style without font")
        << QByteArray("{\\stylesheet{\\cf1 Normal;}}") << QByteArray() << true
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
               "{\\stylesheet{\\cf1 Normal;}}");
}

void TestLists::styleColour()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, level);
    QFETCH(bool, levelColoured);
    QFETCH(QByteArray, written);
    const std::string file =
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}" + header.toStdString()
        + "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01-;}" + level.toStdString()
        + "}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1\\f0 a}";
    const rtf::Document document = read(file);
    const rtf::Color red = rtf::Color::rgb(255, 0, 0);
    QVERIFY((*document.paragraphs()[0].format.list).definition->paragraph_color == red);
    QCOMPARE(levelOf(document.paragraphs()[0]).color == red, levelColoured);
    const std::string out = rtf::write(document);
    QVERIFY2(out.find(written.toStdString()) != std::string::npos, out.c_str());
    QVERIFY(read(out) == document);
}

// Other programs read a symbol font's bullet given as a byte as windows-1252
// and one given as \uN as that unit: the level keeps which it is.
void TestLists::symbolBullets_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("byte") << QByteArray("\\'01\\'b7") << u"\u00B7"_s;
    QTest::newRow("ASCII letter") << QByteArray("\\'01o") << u"o"_s;
    QTest::newRow("private use unit") << QByteArray("\\'01\\u-3913 ?") << u"\uF0B7"_s;
}

void TestLists::symbolBullets()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, kept);
    const std::string levels =
        "{\\listlevel\\levelnfc23{\\leveltext " + text.toStdString() + ";}{\\levelnumbers;}\\f1}";
    const rtf::Document document = read(fileWithList(levels, "\\pard\\ls1 a}"));
    QCOMPARE(QString::fromStdU16String(levelOf(document.paragraphs()[0]).text), kept);
    QVERIFY(read(rtf::write(document)) == document);
}

// Damaged tables lose what is damaged, never the text.
void TestLists::damagedTables_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("listed");
    QTest::newRow("an override of no list")
        << QByteArray("{\\rtf1{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}\\pard\\ls1 text}") << false;
    QTest::newRow("a paragraph of no override")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel}\\listid1}}\\pard\\ls3 text}") << false;
    QTest::newRow("a level text longer than its text")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'09x;}}\\listid1}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 text}")
        << true;
    QTest::newRow("a level past the list's levels")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel}\\listid1}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1\\ilvl7 text}")
        << true;
    QTest::newRow("table groups in the body are skipped")
        << QByteArray("{\\rtf1 {\\listlevel{\\leveltext hidden;}}{\\list hidden}text}") << false;
}

void TestLists::damagedTables()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, listed);
    const rtf::Document document = read(file.toStdString());
    QCOMPARE(QString::fromStdU16String(document.plainText()), u"text"_s);
    QCOMPARE(bool(document.paragraphs().back().format.list), listed);
    const rtf::Document back = read(rtf::write(document));
    QCOMPARE(QString::fromStdU16String(back.plainText()), u"text"_s);
    QVERIFY(back == document);
}

// A paragraph's own numbering, {\\*\\pn}, is kept as the file gives it and
// written back so, with or without a label; beside an \\ls of a list table
// it gives way to that list.
void TestLists::paragraphNumberings_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    // The second item's text follows the numbering's group with no space.
    QTest::newRow("Symbol bullets, no label")
        << QByteArray("{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb \\'B7}}first\\par"
                      "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb \\'B7}}item")
        << QByteArray("\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb \\u183?}}item\\par") << 23 << u"\u00B7"_s;
    QTest::newRow("decimal from 3, with its label")
        << QByteArray("{\\pntext 3.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3\\pnindent360\\pnhang{\\pntxta .}}item")
        << QByteArray("\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3\\pnindent360\\pnhang{\\pntxta .}}{\\pntext") << 0
        << u"\x00."_s;
    QTest::newRow("letters in parentheses, bold and large")
        << QByteArray("{\\*\\pn\\pnlvlbody\\pnlcltr\\pnb\\pnfs32{\\pntxtb (}{\\pntxta )}}item")
        << QByteArray("{\\*\\pn\\pnlvlbody\\pnlcltr\\pnfs32\\pnb\\pnstart1\\pnindent0{\\pntxtb (}{\\pntxta )}}") << 4
        << u"(\x00)"_s;
    QTest::newRow("an \\ls of no list leaves it")
        << QByteArray("{\\*\\pn\\pnlvlbody\\pnucrm\\ls7{\\pntxta .}}\\ls7 item")
        << QByteArray("{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1\\pnindent0{\\pntxta .}}") << 1 << u"\x00."_s;
}

void TestLists::paragraphNumberings()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(QByteArray, written);
    QFETCH(int, style);
    QFETCH(QString, text);
    const std::string file = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard\\f0 "
                             + paragraph.toStdString() + "\\par\\pard after}";
    const rtf::Document document = read(file);
    QCOMPARE(QString::fromStdU16String(document.plainText()).endsWith(u"item\nafter"_s), true);
    const rtf::Paragraph &item = document.paragraphs()[0];
    QVERIFY(item.format.list);
    QVERIFY((*item.format.list).definition->paragraph_numbering);
    QCOMPARE(levelOf(item).number_style, style);
    QCOMPARE(QString::fromStdU16String(levelOf(item).text), text);
    QVERIFY(!document.paragraphs().back().format.list);

    const std::string out = rtf::write(document);
    QVERIFY2(out.find(written.toStdString()) != std::string::npos, out.c_str());
    QCOMPARE(out.find("listtable"), std::string::npos);
    QVERIFY(read(out) == document);
}

// A label that the file describes by no list is told of as a numbering of
// the paragraph's own, which a second read finds the same.
void TestLists::labelWithoutNumbering()
{
    const rtf::Document document = read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0{\\listtext b)\\tab}item}");
    const rtf::Paragraph &item = document.paragraphs()[0];
    QVERIFY(item.format.list);
    QCOMPARE(levelOf(item).number_style, 4);
    QCOMPARE(levelOf(item).start_at, 2);
    QCOMPARE(levelOf(item).font_name, "Arial");
    const std::string out = rtf::write(document);
    QVERIFY2(out.find("{\\*\\pn\\pnlvlbody\\pnlcltr\\pnf0\\pnstart2\\pnindent0{\\pntxta )}}{\\pntext\\f0 b)\\tab}")
                 != std::string::npos,
             out.c_str());
    QVERIFY(read(out) == document);
}

// A document without lists is written with no list table and no style sheet.
void TestLists::documentWithoutLists()
{
    const std::string out =
        rtf::write(read("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\f0 Normal;}}\\pard\\f0 a\\par b}"));
    QCOMPARE(QString::fromStdString(out), u"{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n"
                                          "{\\colortbl ;}\r\n\\uc1\r\n\\pard\\f0 a\\par\r\n\\pard b}\r\n"_s);
}

QTEST_GUILESS_MAIN(TestLists)
#include "test_lists.moc"
