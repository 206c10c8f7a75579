// The formats of classes of characters: each character read is shown in the
// font its class is given (Latin, other single-byte, double-byte,
// right-to-left), right-to-left text also in its own size, bold and italic,
// and the run keeps its Latin format beside; the writer gives the Latin
// format as the run's and the classes of the characters it holds their
// formats, so that other readers show both alike.
#include "char_formats.h"
#include "checked_document.h"
#include "format_text.h"

#include "rtf/associated_fonts.h"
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
    void classOfEveryUnit();
};

namespace {

// Arial, Courier, a Japanese font and a Hebrew one.
const QByteArray kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}{\\f2\\fcharset128 Mincho;}"
                           "{\\f3\\fcharset177 David;}}";

} // namespace

void TestAssociatedFonts::read_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a word processor's run: Latin in \\loch's \\f, Japanese in \\dbch's \\af")
        << QByteArray("\\rtlch\\fcs1 \\af3 \\ltrch\\fcs0 \\f1\\hich\\af1\\dbch\\af2\\loch\\f1 ab\\u26085?c")
        << u"ab{ 24 auto Courier/1} \u65E5{ 24 auto Mincho/128} latin{ 24 Courier/1} c{ 24 auto Courier/1}"_s;
    QTest::newRow("\\f after \\dbch sets the double-byte font only")
        << QByteArray("\\loch\\af1\\hich\\af1\\dbch\\f2 \\u26085?a")
        << u"\u65E5{ 24 auto Mincho/128} latin{ 24 Courier/1} a{ 24 auto Courier/1}"_s;
    QTest::newRow("right-to-left text in the \\af of \\rtlch")
        << QByteArray("\\rtlch\\af3\\ltrch\\f1 a\\u1488?")
        << u"a{ 24 auto Courier/1} \u05D0{ 24 auto David/177} latin{ 24 Courier/1}"_s;
    QTest::newRow("an accented letter in \\hich's font")
        << QByteArray("\\loch\\f0\\hich\\af1 e\\u233?")
        << u"e{ 24 auto Arial/1} \u00E9{ 24 auto Courier/1} latin{ 24 Arial/1}"_s;
    QTest::newRow("quotation marks follow \\dbch, and else \\hich")
        << QByteArray("\\dbch\\af2 \\u8220?\\u26085?\\loch\\u8220?")
        << u"\u201C\u65E5{ 24 auto Mincho/128} latin{ 24 Arial/1} \u201C{ 24 auto Arial/1}"_s;
    QTest::newRow("an ideograph beyond U+FFFF keeps its pair")
        << QByteArray("\\dbch\\af2\\loch a\\u-10176?\\u-9216?")
        << u"a{ 24 auto Arial/1} \U00020000{ 24 auto Mincho/128} latin{ 24 Arial/1}"_s;
    QTest::newRow("classes without a font of their own take the Latin one")
        << QByteArray("\\f1 a\\u233?\\u26085?\\u1488?") << u"a\u00E9\u65E5\u05D0{ 24 auto Courier/1}"_s;
    QTest::newRow("a group and \\plain restore the fonts")
        << QByteArray("{\\dbch\\af2 \\u26085?}\\u26085?\\dbch\\af2 \\u26085?\\plain\\u26085?")
        << u"\u65E5{ 24 auto Mincho/128} latin{ 24 Arial/1} \u65E5{ 24 auto Arial/1} \u65E5{ 24 auto Mincho/128} "
           "latin{ 24 Arial/1} \u65E5{ 24 auto Arial/1}"_s;
    QTest::newRow("from the style sheet")
        << QByteArray("{\\stylesheet{\\s1\\dbch\\af2\\loch\\f1 J;}}\\s1 a\\u26085?")
        << u"a{ 24 auto Courier/1} \u65E5{ 24 auto Mincho/128} latin{ 24 Courier/1}"_s;
    // Shift-JIS bytes after \dbch\f, as Word writes them: decoded in the
    // code page of the last \f.
    QTest::newRow("double-byte bytes in the last \\f's code page")
        << QByteArray("\\loch\\af0\\hich\\af0\\dbch\\f2 \\'82\\'a0")
        << u"\u3042{ 24 auto Mincho/128} latin{ 24 Arial/1}"_s;
    // Right-to-left text in its own size, bold and italic; the rest of the
    // run, spaces too, in the Latin ones.
    QTest::newRow("\\afs, \\ab and \\ai shape right-to-left text")
        << QByteArray("\\rtlch\\ab\\ai\\afs40\\ltrch\\fs20 \\u1488? a")
        << u"\u05D0{bi 40 auto Arial/1} latin{ 20 Arial/1}  a{ 20 auto Arial/1}"_s;
    QTest::newRow("\\b, \\i and \\fs leave right-to-left text as it is")
        << QByteArray("\\b\\i\\fs40 a\\u1488?")
        << u"a{bi 40 auto Arial/1} \u05D0{ 24 auto Arial/1} latin{bi 40 Arial/1}"_s;
    QTest::newRow("the same format for both: one run")
        << QByteArray("\\b\\ab\\fs30\\afs30 a\\u1488?") << u"a\u05D0{b 30 auto Arial/1}"_s;
    QTest::newRow("\\ab0, and \\plain and groups restore")
        << QByteArray("\\ab{\\ab0\\u1488?}\\u1488?\\plain\\u1488?")
        << u"\u05D0{ 24 auto Arial/1} \u05D0{b 24 auto Arial/1} latin{ 24 Arial/1} \u05D0{ 24 auto Arial/1}"_s;
    QTest::newRow("a style's \\ab") << QByteArray("{\\stylesheet{\\s1\\ab\\afs32 R;}}\\s1\\u1488?")
                                    << u"\u05D0{b 32 auto Arial/1} latin{ 24 Arial/1}"_s;
    QTest::newRow("right-to-left bytes of a Hebrew font")
        << QByteArray("\\f3\\afs40 \\'e0a")
        << u"\u05D0{ 40 auto David/177} latin{ 24 David/177} a{ 24 auto David/177}"_s;
    QTest::newRow("with \\af, in its font")
        << QByteArray("\\rtlch\\af3\\ab\\afs30\\ltrch\\u1488?") << u"\u05D0{b 30 auto David/177} latin{ 24 Arial/1}"_s;
}
void TestAssociatedFonts::read()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    bool ok = false;
    rtf::Document document = readChecked((kHeader + body + "}").toStdString(), &ok);
    QVERIFY(ok);
    QCOMPARE(describeRuns(document), expected);
}

namespace {

// A format shown in `shown` that keeps `latin` as its Latin one.
rtf::CharFormat withLatin(rtf::CharFormat shown, rtf::LatinFormat latin)
{
    shown.latin = rtf::SharedValue(std::move(latin));
    return shown;
}

rtf::CharFormat sized(rtf::CharFormat format, int half_points, bool bold)
{
    format.size_half_points = half_points;
    format.bold = bold;
    return format;
}

const rtf::LatinFormat kArialLatin{"Arial", 1};
const rtf::LatinFormat kCourierLatin{"Courier", 1};

} // namespace

void TestAssociatedFonts::write_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<rtf::CharFormat>>("formats");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("latin_kept"); // else the runs read back without their Latin formats
    QTest::newRow("Japanese in its font")
        << QStringList{u"a"_s, u"b\u65E5"_s} << QList{font("Arial", 1), font("Mincho", 1)}
        << u"\\f0 a\\f1\\dbch\\af1\\loch b\\u26085?"_s << true;
    QTest::newRow("Hebrew in its font") << QStringList{u"\u05D0"_s} << QList{font("David", 1)}
                                        << u"\\f0\\rtlch\\af0\\ltrch\\u1488?"_s << true;
    QTest::newRow("once while the font stays") << QStringList{u"\u65E5"_s, u"a"_s, u"\u65E5"_s}
                                               << QList{font("Mincho", 1), font("Arial", 1), font("Mincho", 1)}
                                               << u"\\f0\\dbch\\af0\\loch\\u26085?\\f1 a\\f0\\u26085?"_s << true;
    QTest::newRow("Latin text writes none")
        << QStringList{u"a\u00E9"_s} << QList{font("Arial", 1)} << u"\\f0 a\\'e9"_s << true;
    QTest::newRow("Japanese in its font, the Latin one as \\f")
        << QStringList{u"\u65E5"_s, u"a"_s} << QList{withLatin(font("Mincho", 128), kCourierLatin), font("Courier", 1)}
        << u"\\f0\\dbch\\af1\\loch\\u26085?a"_s << true;
    // LibreOffice takes \hich's font for the Latin one: that is given again.
    QTest::newRow("an accented letter in \\hich's font")
        << QStringList{u"\u00E9"_s} << QList{withLatin(font("Courier", 1), kArialLatin)}
        << u"\\f0\\hich\\af1\\loch\\af0\\'e9"_s << true;
    QTest::newRow("right-to-left text in its font, size and bold")
        << QStringList{u"\u05D0"_s, u"a"_s}
        << QList{withLatin(sized(font("David", 177), 40, true), kArialLatin), font("Arial", 1)}
        << u"\\f0\\rtlch\\af1\\ab\\afs40\\ltrch\\u1488?a"_s << true;
    QTest::newRow("bold right-to-left text of a run in one format")
        << QStringList{u"\u05D0a"_s, u"\u05D0"_s} << QList{sized(font("Arial", 1), 24, true), font("Arial", 1)}
        << u"\\f0\\b\\rtlch\\af0\\ab\\ltrch\\u1488?a\\b0\\rtlch\\ab0\\ltrch\\u1488?"_s << true;
    // Typed into a run of Japanese text: the reader would show the Latin
    // letter in the Latin font, which the editor did not.
    QTest::newRow("a run holding Latin letters goes in the format it shows")
        << QStringList{u"a\u65E5"_s} << QList{withLatin(font("Mincho", 128), kCourierLatin)}
        << u"\\f1\\dbch\\af1\\loch a\\u26085?"_s << false;
}

// The words a run is written with, and that reading them back gives the
// same runs.
void TestAssociatedFonts::write()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<rtf::CharFormat>, formats);
    QFETCH(QString, expected);
    QFETCH(bool, latin_kept);
    rtf::Writer writer;
    rtf::Document document;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        writer.text(texts[i].toStdU16String(), formats[i]);
        rtf::CharFormat back = formats[i];
        if (!latin_kept)
            back.latin.reset();
        document.text(texts[i].toStdU16String(), back);
    }
    writer.endDocument(rtf::ParaFormat{});
    document.endDocument(rtf::ParaFormat{});
    std::string out = writer.takeResult();
    std::size_t start = out.find("\\pard") + 5;
    QCOMPARE(QString::fromStdString(out.substr(start, out.size() - 3 - start)), expected);
    bool ok = false;
    QCOMPARE(describeRuns(readChecked(out, &ok)), describeRuns(document));
    QVERIFY(ok);
}

// The table of blocks that classOf() looks in first says what the ranges say.
void TestAssociatedFonts::classOfEveryUnit()
{
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        if (rtf::classOf(c) != rtf::classInRanges(c))
            QFAIL(qPrintable(QString::asprintf("U+%04X", unit)));
    }
    QCOMPARE(rtf::classOf(u'a'), rtf::CharClass::Low);
    QCOMPARE(rtf::classOf(u'\u00E9'), rtf::CharClass::High);
    QCOMPARE(rtf::classOf(u'\u05D0'), rtf::CharClass::Complex);
    QCOMPARE(rtf::classOf(u'\u65E5'), rtf::CharClass::DoubleByte);
    QCOMPARE(rtf::classOf(u'\u201C'), rtf::CharClass::Ambiguous);
}

QTEST_GUILESS_MAIN(TestAssociatedFonts)
#include "test_associated_fonts.moc"
