// The fonts of classes of characters: each character read is shown in the
// font its class is given (Latin, other single-byte, double-byte,
// right-to-left), and the writer gives a run's font to the classes of the
// characters it holds, so that other readers show them in it too.
#include "char_formats.h"
#include "checked_document.h"
#include "format_text.h"

#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAssociatedFonts : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
};

namespace {

// Arial, Courier, a Japanese font and a Hebrew one.
const QByteArray kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}{\\f2\\fcharset128 Mincho;}"
                           "{\\f3\\fcharset177 David;}}";

rtf::Document readOrFail(const QByteArray &data, bool *ok)
{
    CheckedDocument sink;
    *ok = rtf::read(data.toStdString(), sink) == rtf::ReadStatus::Ok && sink.contractProblem().empty();
    return sink.document;
}

} // namespace

void TestAssociatedFonts::read_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a word processor's run: Latin in \\loch's \\f, Japanese in \\dbch's \\af")
        << QByteArray("\\rtlch\\fcs1 \\af3 \\ltrch\\fcs0 \\f1\\hich\\af1\\dbch\\af2\\loch\\f1 ab\\u26085?c")
        << u"ab{ 24 auto Courier/1} \u65E5{ 24 auto Mincho/128} c{ 24 auto Courier/1}"_s;
    QTest::newRow("\\f after \\dbch sets the double-byte font only")
        << QByteArray("\\loch\\af1\\hich\\af1\\dbch\\f2 \\u26085?a")
        << u"\u65E5{ 24 auto Mincho/128} a{ 24 auto Courier/1}"_s;
    QTest::newRow("right-to-left text in the \\af of \\rtlch")
        << QByteArray("\\rtlch\\af3\\ltrch\\f1 a\\u1488?") << u"a{ 24 auto Courier/1} \u05D0{ 24 auto David/177}"_s;
    QTest::newRow("an accented letter in \\hich's font")
        << QByteArray("\\loch\\f0\\hich\\af1 e\\u233?") << u"e{ 24 auto Arial/1} \u00E9{ 24 auto Courier/1}"_s;
    QTest::newRow("quotation marks follow \\dbch, and else \\hich")
        << QByteArray("\\dbch\\af2 \\u8220?\\u26085?\\loch\\u8220?")
        << u"\u201C\u65E5{ 24 auto Mincho/128} \u201C{ 24 auto Arial/1}"_s;
    QTest::newRow("an ideograph beyond U+FFFF keeps its pair")
        << QByteArray("\\dbch\\af2\\loch a\\u-10176?\\u-9216?")
        << u"a{ 24 auto Arial/1} \U00020000{ 24 auto Mincho/128}"_s;
    QTest::newRow("classes without a font of their own take the Latin one")
        << QByteArray("\\f1 a\\u233?\\u26085?\\u1488?") << u"a\u00E9\u65E5\u05D0{ 24 auto Courier/1}"_s;
    QTest::newRow("a group and \\plain restore the fonts")
        << QByteArray("{\\dbch\\af2 \\u26085?}\\u26085?\\dbch\\af2 \\u26085?\\plain\\u26085?")
        << u"\u65E5{ 24 auto Mincho/128} \u65E5{ 24 auto Arial/1} \u65E5{ 24 auto Mincho/128} "
           "\u65E5{ 24 auto Arial/1}"_s;
    QTest::newRow("from the style sheet") << QByteArray("{\\stylesheet{\\s1\\dbch\\af2\\loch\\f1 J;}}\\s1 a\\u26085?")
                                          << u"a{ 24 auto Courier/1} \u65E5{ 24 auto Mincho/128}"_s;
    // Shift-JIS bytes after \dbch\f, as Word writes them: decoded in the
    // code page of the last \f.
    QTest::newRow("double-byte bytes in the last \\f's code page")
        << QByteArray("\\loch\\af0\\hich\\af0\\dbch\\f2 \\'82\\'a0") << u"\u3042{ 24 auto Mincho/128}"_s;
}

void TestAssociatedFonts::read()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    bool ok = false;
    rtf::Document document = readOrFail(kHeader + body + "}", &ok);
    QVERIFY(ok);
    QCOMPARE(describeRuns(document), expected);
}

void TestAssociatedFonts::write_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Japanese in its font") << QStringList{u"a"_s, u"b\u65E5"_s} << QStringList{"Arial", "Mincho"}
                                          << u"\\f0 a\\f1\\dbch\\af1\\loch b\\u26085?"_s;
    QTest::newRow("Hebrew in its font") << QStringList{u"\u05D0"_s} << QStringList{"David"}
                                        << u"\\f0\\rtlch\\af0\\ltrch\\u1488?"_s;
    QTest::newRow("once while the font stays")
        << QStringList{u"\u65E5"_s, u"a"_s, u"\u65E5"_s} << QStringList{"Mincho", "Arial", "Mincho"}
        << u"\\f0\\dbch\\af0\\loch\\u26085?\\f1 a\\f0\\u26085?"_s;
    QTest::newRow("Latin text writes none") << QStringList{u"a\u00E9"_s} << QStringList{"Arial"} << u"\\f0 a\\'e9"_s;
}

// The words a run is written with, and that reading them back gives the
// same runs.
void TestAssociatedFonts::write()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, fonts);
    QFETCH(QString, expected);
    rtf::Writer writer;
    rtf::Document document;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        rtf::CharFormat format = font(fonts[i].toStdString(), 1);
        writer.text(texts[i].toStdU16String(), format);
        document.text(texts[i].toStdU16String(), format);
    }
    writer.endDocument(rtf::ParaFormat{});
    document.endDocument(rtf::ParaFormat{});
    std::string out = writer.takeResult();
    std::size_t start = out.find("\\pard") + 5;
    QCOMPARE(QString::fromStdString(out.substr(start, out.size() - 3 - start)), expected);
    bool ok = false;
    QCOMPARE(describeRuns(readOrFail(QByteArray::fromStdString(out), &ok)), describeRuns(document));
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TestAssociatedFonts)
#include "test_associated_fonts.moc"
