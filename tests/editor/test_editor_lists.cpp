// Lists and symbol bullets through a QTextDocument: the list each paragraph
// names comes out as it went in, shared as in the file, and a symbol font's
// bullets are held as characters this machine draws but saved as they were.
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "rtf/document.h"
#include "rtf/list_format.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <string>

using namespace Qt::StringLiterals;

namespace {

rtf::Document read(const QByteArray &data)
{
    rtf::Document document;
    rtf::read(data.toStdString(), document);
    return document;
}

void build(const rtf::Document &source, QTextDocument &document)
{
    document.setUndoRedoEnabled(false);
    DocumentBuilder builder(document);
    source.replay(builder);
}

rtf::Document exported(const QTextDocument &document)
{
    rtf::Document result;
    exportDocument(document, result);
    return result;
}

// A file of two lists (\ls1, \ls2), the paragraphs `body`: the first of
// two levels, the second of one, or both of one and alike.
QByteArray withLists(const QByteArray &level, const QByteArray &body, bool alike = false)
{
    return "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list"
           + (alike ? level : "\\listhybrid" + level + level) + "\\listid1}{\\list" + level
           + "\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}" + body
           + "}";
}

} // namespace

class TestEditorLists : public QObject {
    Q_OBJECT
private slots:
    void listsComeBack_data();
    void listsComeBack();
    void symbolBullets_data();
    void symbolBullets();
};

void TestEditorLists::listsComeBack_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray item =
        "\\pard\\ls1{\\listtext\\f0 1.\\tab}\\f0 one\\par\\pard\\ls1{\\listtext\\f0 2.\\tab}\\f0 two\\par";
    auto level = [](const char *style, const char *text) {
        return "{\\listlevel\\levelnfc" + QByteArray(style) + "\\levelstartat2{\\leveltext" + text
               + ";}{\\levelnumbers\\'01;}\\fi-360\\li720}";
    };
    QTest::newRow("bullet") << withLists("{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f1}",
                                         item + "\\pard after");
    QTest::newRow("decimal") << withLists(level("0", "\\'02\\'00."), item + "\\pard after");
    QTest::newRow("letters") << withLists(level("4", "\\'02\\'00)"), item + "\\pard after");
    QTest::newRow("roman") << withLists(level("2", "\\'02\\'00."), item + "\\pard after");
    QTest::newRow("nested levels") << withLists(
        level("0", "\\'02\\'00."), item + "\\pard\\ls1\\ilvl1{\\listtext 2.1.\\tab}inner\\par\\pard after");
    QTest::newRow("restart in a second list")
        << withLists(level("0", "\\'02\\'00."), item + "\\pard\\ls2{\\listtext 1.\\tab}again\\par\\pard after");
    QTest::newRow("restart in a second list like the first")
        << withLists(level("0", "\\'02\\'00."), item + "\\pard\\ls2{\\listtext 1.\\tab}again\\par\\pard after", true);
}

void TestEditorLists::listsComeBack()
{
    QFETCH(QByteArray, file);
    const rtf::Document source = read(file);
    QTextDocument document;
    build(source, document);
    const rtf::Document back = exported(document);
    QVERIFY(back == source);
    // The blocks of one list share one description, and two lists stay two.
    const auto &paragraphs = back.paragraphs();
    QVERIFY(paragraphs[0].format.list);
    QCOMPARE(paragraphs[0].format.list.get(), paragraphs[1].format.list.get());
    QCOMPARE(paragraphs[0].format.list.get(), source.paragraphs()[0].format.list.get());
    QVERIFY(!paragraphs.back().format.list);
    QCOMPARE(rtf::write(back), rtf::write(source));
}

// A symbol font's bullet, in that font or in a text face, shows as its
// look-alike and is saved as the font's own character; a run that already holds a look-alike is left as it is.
void TestEditorLists::symbolBullets_data()
{
    QTest::addColumn<QByteArray>("run");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Symbol's bullet") << QByteArray("\\f1\\'b7") << u"\u2022"_s;
    QTest::newRow("Symbol's bullet as \\u") << QByteArray("\\f1\\u-3913?") << u"\u2022"_s;
    QTest::newRow("Wingdings' square") << QByteArray("\\f2\\'a7\\'a7\\f0 x") << u"\u25AA\u25AAx"_s;
    QTest::newRow("a look-alike beside it") << QByteArray("\\f1\\'b7\\u8226?") << u"\uF0B7\u2022"_s;
    QTest::newRow("Symbol's bullet in a text face") << QByteArray("\\f0\\u-3913?") << u"\u2022"_s;
    QTest::newRow("other private use in a text face") << QByteArray("\\f0\\u-3912?") << u"\uF0B8"_s;
}

void TestEditorLists::symbolBullets()
{
    QFETCH(QByteArray, run);
    QFETCH(QString, shown);
    const rtf::Document source =
        read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}" + run + "}");
    QTextDocument document;
    build(source, document);
    QCOMPARE(document.toPlainText(), shown);
    const rtf::Document back = exported(document);
    QVERIFY(back == source);
}

QTEST_MAIN(TestEditorLists)
#include "test_editor_lists.moc"
