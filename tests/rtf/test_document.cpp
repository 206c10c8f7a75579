// The plain text of an in-memory document: as other programs paste it, and
// as the lines of a text file for tools and tests.
#include "rtf/document.h"
#include "rtf/reader.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void loneSurrogate();
    void runRoomFollowsParagraphs();
};

void TestDocument::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    auto row = [](const char *name, const QByteArray &rtf, const QString &text, const QString &lines) {
        QTest::newRow(name) << rtf << text << lines;
    };
    row("one paragraph", "{\\rtf1 a}", u"a"_s, u"a\n"_s);
    row("breaks between paragraphs only", "{\\rtf1 a\\par b}", u"a\nb"_s, u"a\nb\n"_s);
    row("empty last paragraph", "{\\rtf1 a\\par}", u"a\n"_s, u"a\n"_s);
    row("empty paragraphs", "{\\rtf1 \\par\\par}", u"\n\n"_s, u"\n\n"_s);
    row("tab and line break", "{\\rtf1 a\\tab b\\line c}", u"a\tb\nc"_s, u"a\tb\nc\n"_s);
    row("a tab alone is not empty", "{\\rtf1 a\\par\\tab}", u"a\n\t"_s, u"a\n\t\n"_s);
    row("nothing at all", "{\\rtf1 }", u""_s, u""_s);
    row("beyond the first plane", "{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"_s, u"\U0001F600\n"_s);
}

void TestDocument::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, lines);
    rtf::Document document;
    QCOMPARE(rtf::read(rtf.toStdString(), document), rtf::ReadStatus::Ok);
    QCOMPARE(QString::fromStdU16String(document.plainText()), text);
    QCOMPARE(QString::fromStdString(document.plainTextLines()), lines);
}

// The clipboard's text keeps what the runs hold; only UTF-8 cannot.
void TestDocument::loneSurrogate()
{
    rtf::Document document;
    document.text(u"a\xD800", rtf::CharFormat{});
    document.endDocument(rtf::ParaFormat{});
    QCOMPARE(document.plainText(), std::u16string(u"a\xD800"));
    QCOMPARE(document.plainTextLines(), std::string("a\xEF\xBF\xBD\n"));
}

// Each paragraph makes room for as many runs as the one before had; one that
// takes far fewer gives the rest back, so that no paragraph holds more room
// than growing one run at a time would have left.
void TestDocument::runRoomFollowsParagraphs()
{
    const std::vector<std::size_t> counts{1000, 1, 0, 3, 1000, 999, 2};
    rtf::CharFormat bold;
    bold.bold = true;
    rtf::Document document;
    for (std::size_t count : counts) {
        for (std::size_t i = 0; i < count; ++i)
            document.text(u"x", i % 2 ? bold : rtf::CharFormat{});
        document.endParagraph(rtf::ParaFormat{});
    }
    document.endDocument(rtf::ParaFormat{});
    QCOMPARE(document.paragraphs().size(), counts.size() + 1);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::vector<rtf::Run> &runs = document.paragraphs()[i].runs;
        QCOMPARE(runs.size(), counts[i]);
        QVERIFY2(runs.capacity() <= 2 * runs.size(),
                 qPrintable(u"paragraph %1: room for %2 runs of %3"_s.arg(i).arg(runs.capacity()).arg(runs.size())));
    }
    QCOMPARE(document.runCount(), std::size_t(3005));
}

QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
