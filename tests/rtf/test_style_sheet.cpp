// Styles of the style sheet, applied as other word processors apply them:
// the style's formats (its bases' first), then the explicit ones.
#include "checked_document.h"
#include "format_text.h"

#include "rtf/reader.h"

#include <QTest>

// Checks which formats text and paragraphs end up with once a style sheet has been applied. Each
// row's body is appended to one fixed sheet, read into a CheckedDocument, and the resulting runs
// and paragraphs are compared as descriptive strings. The sheet leaves its outermost group open
// and each body closes it, so a new row needs that last brace.
class TestStyleSheet : public QObject {
    Q_OBJECT

private slots:
    void styles_data();
    void styles();
};

namespace {

// Normal is 10 points; heading 1 bold, 16 points and centred; heading 2
// italic on heading 1; Emphasis a character style.
const QByteArray kSheet = "{\\rtf1{\\stylesheet{\\fs20 Normal;}{\\s1\\sbasedon0\\snext0 \\b\\fs32\\qc heading 1;}"
                          "{\\*\\latentstyles\\lsdstimax371{\\lsdlockedexcept \\lsdqformat1 Normal;}}"
                          "{\\s2\\sbasedon1 \\i\\sa120 heading 2;}{\\*\\cs10 \\additive \\ul Emphasis;}"
                          "{\\s3\\sbasedon4 \\b loop a;}{\\s4\\sbasedon3 \\i loop b;}{\\ds5 \\fs40 section;}}";

} // namespace

void TestStyleSheet::styles_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("paragraphs");
    QTest::newRow("a paragraph's style, and Normal after \\pard\\plain")
        << QByteArray("\\pard\\plain\\s1 H\\par\\pard\\plain x}") << "H{b 32 auto /1} | x{ 20 auto /1}"
        << "C li0 ri0 fi0 sb0 sa0 | L li0 ri0 fi0 sb0 sa0";
    QTest::newRow("explicit formats after the style win")
        << QByteArray("\\pard\\plain\\s1\\ql\\fs28\\b0 H}") << "H{ 28 auto /1}"
        << "L li0 ri0 fi0 sb0 sa0";
    QTest::newRow("a style on its base") << QByteArray("\\pard\\plain\\s2 H}") << "H{bi 32 auto /1}"
                                         << "C li0 ri0 fi0 sb0 sa120";
    // \plain drops the explicit \i but keeps style 1's bold and 32 half-points; it does not fall
    // back to Normal's 20.
    QTest::newRow("\\plain returns to the paragraph's style")
        << QByteArray("\\pard\\s1\\i a\\plain b}") << "a{bi 32 auto /1} b{b 32 auto /1}"
        << "C li0 ri0 fi0 sb0 sa0";
    // With no \pard or \plain before it, the text has 24 half-points, not Normal's 20. b and c
    // share one run, so both spellings must give equal formats.
    QTest::newRow("a character style, marked or not")
        << QByteArray("a{\\*\\cs10 b}{\\cs10 c}d}") << "a{ 24 auto /1} bc{u 24 auto /1} d{ 24 auto /1}"
        << "L li0 ri0 fi0 sb0 sa0";
    // Style 3 is based on 4 and 4 on 3: bold comes from one, italic from the other, and the walk
    // must stop there.
    QTest::newRow("bases in a loop end") << QByteArray("\\pard\\plain\\s3 a}") << "a{bi 20 auto /1}"
                                         << "L li0 ri0 fi0 sb0 sa0";
    QTest::newRow("a style the sheet lacks changes nothing") << QByteArray("\\pard\\plain\\s99 a}") << "a{ 20 auto /1}"
                                                             << "L li0 ri0 fi0 sb0 sa0";
    // Number 5 exists only as \ds5, so its 40 half-points must not reach the text.
    QTest::newRow("a section style is not a paragraph style") << QByteArray("\\pard\\plain\\s5 a}") << "a{ 20 auto /1}"
                                                              << "L li0 ri0 fi0 sb0 sa0";
}

void TestStyleSheet::styles()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, runs);
    QFETCH(QString, paragraphs);
    CheckedDocument sink;
    QCOMPARE(rtf::read((kSheet + body).toStdString(), sink), rtf::ReadStatus::Ok);
    QCOMPARE(QString::fromStdString(sink.contractProblem()), QString());
    QCOMPARE(describeRuns(sink.document), runs);
    QCOMPARE(describeParagraphs(sink.document), paragraphs);
}

QTEST_GUILESS_MAIN(TestStyleSheet)
#include "test_style_sheet.moc"
