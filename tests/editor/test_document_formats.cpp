// Formats through a QTextDocument and back: what the RTF reader reports goes
// into a document by DocumentBuilder and comes out of exportDocument the same.
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "rtf/document.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// Builds rtf::Document values in memory, replays them into a QTextDocument through
// DocumentBuilder, exports that into a second rtf::Document and compares the two as text. The
// table of documents and the comparison are separate slots, joined by a QTest data column, which
// is why rtf::Document has to be a metatype. The remaining tests skip part of that path: one
// exports text that never had a format, one drives the builder by hand, and one reads the
// QTextDocument directly.
Q_DECLARE_METATYPE(rtf::Document)

namespace {

// Sizes are in half points, so 20 means 10 pt. Fields not set here keep the defaults of
// CharFormat.
rtf::CharFormat font(const char *name, int half_points)
{
    rtf::CharFormat format;
    format.font_name = name;
    format.size_half_points = half_points;
    return format;
}

// The content with every format spelt out, so that a difference shows where.
QString describe(const rtf::Document &document)
{
    QString out;
    for (const rtf::Paragraph &paragraph : document.paragraphs()) {
        const rtf::ParaFormat &p = paragraph.format;
        out += QString::asprintf("[align %d indents %d %d %d space %d %d]", int(p.alignment), p.left_indent,
                                 p.right_indent, p.first_line_indent, p.space_before, p.space_after);
        for (const rtf::Run &run : paragraph.runs) {
            const rtf::CharFormat &f = run.format;
            // The prefix tells an automatic colour from a fixed one even when the components are
            // equal: the fixed black prints as "#000000", never as "auto000000".
            out += QString::asprintf(" <%d:%s %d %d%d%d%d %s%02x%02x%02x cs%d>", int(run.kind), f.font_name.c_str(),
                                     f.size_half_points, f.bold, f.italic, f.underline, f.strikeout,
                                     f.color.automatic ? "auto" : "#", f.color.r, f.color.g, f.color.b, f.charset)
                   + QString::fromStdU16String(run.text);
        }
        // Written even for a paragraph without runs, so a lost or added empty paragraph changes
        // the text.
        out += u'\n';
    }
    return out;
}

rtf::Document throughQt(const rtf::Document &source)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    // The builder writes into the document above, which is declared first and so outlives it.
    DocumentBuilder builder(document);
    source.replay(builder);
    rtf::Document result;
    exportDocument(document, result);
    return result;
}

} // namespace

class TestDocumentFormats : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void unformattedTextTakesTheDefaultFont();
    void buildsWithoutLayoutOrUndo();
    void surrogatePairSplitBetweenRuns();
};

void TestDocumentFormats::roundTrip_data()
{
    QTest::addColumn<rtf::Document>("document");

    const rtf::CharFormat plain = font("Arial", 20);
    // Each copy differs from plain in one attribute, so a mismatch in a run points at that
    // attribute.
    rtf::CharFormat bold = plain, italic = plain, underline = plain, strike = plain, red = plain;
    bold.bold = true;
    italic.italic = true;
    underline.underline = true;
    strike.strikeout = true;
    red.color = rtf::Color::rgb(200, 10, 30);
    // 25 half points is 12.5 pt: rounding to whole points on the way would show.
    rtf::CharFormat polish = font("Times New Roman", 25);
    polish.charset = 238;
    rtf::CharFormat black = plain;
    black.color = rtf::Color::rgb(0, 0, 0); // a fixed black is not "automatic"
    // Japanese text in its class's font, which keeps the run's Latin format.
    rtf::CharFormat japanese = font("MS Mincho", 22);
    japanese.charset = 128;
    japanese.latin = rtf::SharedValue(rtf::LatinFormat{"Century", 0, 24, true, false});

    {
        rtf::Document d;
        d.text(u"plain ", plain);
        d.text(u"bold", bold);
        d.text(u" italic", italic);
        d.text(u" under", underline);
        d.text(u" struck", strike);
        d.text(u" red", red);
        d.text(u" black", black);
        d.text(u" zażółć", polish);
        d.text(u"日本", japanese);
        d.endDocument({});
        QTest::newRow("character formats") << d;
    }
    {
        rtf::Document d;
        rtf::ParaFormat centred, indented, spaced;
        centred.alignment = rtf::Alignment::Center;
        indented.left_indent = 720;
        indented.right_indent = 1; // one twip must survive the pixel units
        // Negative, so the first line hangs: it starts at 720 - 360 = 360 twips.
        indented.first_line_indent = -360;
        spaced.alignment = rtf::Alignment::Justify;
        spaced.space_before = 120;
        // At 96 dpi a pixel is 15 twips, so 7 would vanish if rounded to whole pixels.
        spaced.space_after = 7;
        d.text(u"centred", plain);
        d.endParagraph(centred);
        d.text(u"indented", plain);
        d.endParagraph(indented);
        d.text(u"spaced", plain);
        d.endParagraph(spaced);
        rtf::ParaFormat right;
        right.alignment = rtf::Alignment::Right;
        d.text(u"right", bold);
        // The last paragraph has no endParagraph of its own; its format arrives with the end of
        // the document.
        d.endDocument(right);
        QTest::newRow("paragraph formats") << d;
    }
    {
        rtf::Document d;
        d.text(u"a", plain);
        d.tab(plain);
        d.text(u"b", bold);
        d.lineBreak(bold);
        d.text(u"c", plain);
        d.endParagraph({});
        // No text since the previous call: this makes the empty paragraph.
        d.endParagraph({});
        d.text(u"after an empty paragraph", plain);
        d.endParagraph({});
        d.endDocument({});
        QTest::newRow("tabs, line breaks, empty paragraphs") << d;
    }
    {
        rtf::Document d;
        // Breaks on both sides of the exporter's 16-unit blocks, and at the
        // very end of a run.
        d.text(u"fifteen units..", plain);
        // Unit 15 counted from zero, the last of the first block. The next text fills units 16 to
        // 31, which puts the line break at 32, the first unit of the third block.
        d.tab(plain);
        d.text(u"sixteen units...", plain);
        d.lineBreak(plain);
        // Units 33 to 72, so the block from 48 to 63 holds no break at all; the two tabs follow at
        // 73 and 74.
        d.text(std::u16string(40, u'x'), plain);
        d.tab(plain);
        d.tab(plain);
        d.endDocument({});
        QTest::newRow("breaks in long runs") << d;
    }
    {
        rtf::Document d;
        // More formats than the builder caches, revisited in turn.
        for (int round = 0; round < 3; ++round) {
            // 25 sizes, 10 to 58, in three rounds give 75 runs. Neighbours always differ, also
            // from 58 back to 10, so no two can merge.
            for (int size = 10; size < 60; size += 2)
                d.text(u"x", font("Courier New", size));
        }
        d.endDocument({});
        QTest::newRow("many formats") << d;
    }
}

void TestDocumentFormats::roundTrip()
{
    QFETCH(rtf::Document, document);
    QCOMPARE(describe(throughQt(document)), describe(document));
}

// setPlainText gives the text no font of its own, so the exporter has to take name and size from
// the document's default font.
void TestDocumentFormats::unformattedTextTakesTheDefaultFont()
{
    QTextDocument document;
    QFont editor_font(u"MS Sans Serif"_qs);
    editor_font.setPointSize(8);
    document.setDefaultFont(editor_font);
    document.setPlainText(u"typed"_qs);
    rtf::Document result;
    exportDocument(document, result);
    QCOMPARE(result.paragraphs().size(), 1u);
    // The count checked above makes index 0 valid, as a failed QCOMPARE returns from the test.
    const rtf::Run &run = result.paragraphs()[0].runs.at(0);
    QCOMPARE(run.text, u"typed");
    QCOMPARE(run.format.font_name, std::string("MS Sans Serif"));
    // 8 pt in half points.
    QCOMPARE(run.format.size_half_points, 16);
    QVERIFY(run.format.color.automatic);
    QVERIFY(!run.format.bold);
}

void TestDocumentFormats::buildsWithoutLayoutOrUndo()
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    DocumentBuilder builder(document);
    builder.text(u"one", font("Arial", 24));
    builder.endParagraph({});
    builder.text(u"two", font("Arial", 24));
    builder.endDocument({});
    // Only endParagraph starts a new block; endDocument closes the second one without adding a
    // third.
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(document.availableUndoSteps(), 0);
    // A layout made here would have been paid for by every Open.
    QVERIFY(!document.findChild<QAbstractTextDocumentLayout *>());
}

void TestDocumentFormats::surrogatePairSplitBetweenRuns()
{
    rtf::Document d;
    const std::u16string smile = u"\U0001F600";
    // The character takes two UTF-16 units, and each call passes one half, which is not valid text
    // alone. The halves must reach the document unchanged and adjacent to form the character
    // again.
    d.text(smile.substr(0, 1), font("Arial", 24));
    d.text(smile.substr(1), font("Arial", 24));
    d.endDocument({});
    QTextDocument document;
    DocumentBuilder builder(document);
    d.replay(builder);
    QCOMPARE(document.toPlainText(), QString::fromStdU16String(smile));
}

// Runs under a QCoreApplication, so tests added here cannot use widgets or anything else that
// needs a QGuiApplication.
QTEST_GUILESS_MAIN(TestDocumentFormats)
#include "test_document_formats.moc"
