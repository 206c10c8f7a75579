// Formats as the editor's layout draws them: super- and subscript raised or
// lowered and smaller, \up and \dn text raised or lowered at its size,
// text after tabs at the paragraph's tab stops, list items hanging, and text
// in a style drawn as in the style's formats; and the same formats back out of
// the document.
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "editor/editor_layout.h"
#include "rtf/document.h"
#include "rtf/reader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

class TestDrawnFormats : public QObject {
    Q_OBJECT
private slots:
    void drawnRaisedAndLowered_data();
    void drawnRaisedAndLowered();
    void tabStops();
    void listItemsHang_data();
    void listItemsHang();
    void drawnInStyle_data();
    void drawnInStyle();
};

namespace {

// A document read from `rtf` and laid out by the editor's layout, 800 pixels wide.
class LaidOut {
public:
    explicit LaidOut(const QByteArray &rtf)
    {
        QTest::qVerify(rtf::read(rtf.toStdString(), source) == rtf::ReadStatus::Ok, "read", "", __FILE__, __LINE__);
        layout = new EditorLayout(&document);
        document.setDocumentLayout(layout);
        DocumentBuilder builder(document);
        source.replay(builder);
        document.setTextWidth(800);
        layout->documentSize();
    }

    rtf::Document source;
    QTextDocument document;
    EditorLayout *layout; // owned by the document
};

struct Ink {
    int top = -1, bottom = -1; // rows of the highest and lowest drawn pixels; -1 when none
    int left = -1, right = -1; // columns of the leftmost and rightmost drawn pixels
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
    bool operator==(const Ink &) const = default;
};

// The ink of each drawn glyph, left to right, in an image of the document
// drawn on white: glyphs are told apart by the blank columns between them
// (the text's glyphs must not touch).
QList<Ink> glyphInk(LaidOut &laid_out)
{
    // Room above and below, since raised and lowered text leaves the line.
    constexpr int kMargin = 20;
    const QSizeF size = laid_out.layout->documentSize();
    QImage image(int(size.width()) + 2, int(size.height()) + 2 * kMargin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(0, kMargin);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, -kMargin), size + QSizeF(0, 2 * kMargin));
        context.palette.setColor(QPalette::Text, Qt::black);
        laid_out.layout->draw(&painter, context);
    }
    QList<Ink> glyphs;
    bool in_glyph = false;
    for (int x = 0; x < image.width(); ++x) {
        Ink column;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (column.top < 0)
                    column.top = y;
                column.bottom = y;
            }
        if (column.top < 0) {
            in_glyph = false;
            continue;
        }
        if (!in_glyph) {
            column.left = x;
            glyphs.append(column);
        }
        in_glyph = true;
        glyphs.back().right = x;
        glyphs.back().top = std::min(glyphs.back().top, column.top);
        glyphs.back().bottom = std::max(glyphs.back().bottom, column.bottom);
    }
    return glyphs;
}

} // namespace

void TestDrawnFormats::drawnRaisedAndLowered_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("direction"); // 1 raised, -1 lowered
    QTest::addColumn<bool>("smaller");
    QTest::newRow("superscript") << QByteArray("\\super") << 1 << true;
    QTest::newRow("subscript") << QByteArray("\\sub") << -1 << true;
    QTest::newRow("raised by \\up") << QByteArray("\\up12") << 1 << false;
    QTest::newRow("lowered by \\dn") << QByteArray("\\dn12") << -1 << false;
}

void TestDrawnFormats::drawnRaisedAndLowered()
{
    QFETCH(QByteArray, word);
    QFETCH(int, direction);
    QFETCH(bool, smaller);
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs40 x " + word + " x\\plain\\f0\\fs40  x}";
    LaidOut laid_out(rtf);
    const QList<Ink> glyphs = glyphInk(laid_out);
    QCOMPARE(glyphs.size(), 3);
    const Ink normal = glyphs[0], moved = glyphs[1];
    QCOMPARE(glyphs[2].bottom, normal.bottom);
    const QString where =
        QString("normal %1-%2, moved %3-%4").arg(normal.top).arg(normal.bottom).arg(moved.top).arg(moved.bottom);
    if (direction > 0)
        QVERIFY2(moved.bottom < normal.bottom - 2, qPrintable(where));
    else
        QVERIFY2(moved.bottom > normal.bottom + 2, qPrintable(where));
    if (smaller)
        QVERIFY2(moved.height() < normal.height() * 0.85, qPrintable(where));
    else
        QVERIFY2(qAbs(moved.height() - normal.height()) <= 1, qPrintable(where));

    rtf::Document back;
    exportDocument(laid_out.document, back);
    QCOMPARE(back.paragraphs().front().runs.at(1).format, laid_out.source.paragraphs().front().runs.at(1).format);
}

// Text after each tab starts at a left stop, ends at a right one, and is
// centred on a centred one; the stops come back out as they went in.
void TestDrawnFormats::tabStops()
{
    LaidOut laid_out(
        "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\tx1500\\tqr\\tx6000\\tqc\\tx9000 a\\tab bb\\tab cc\\tab "
        "dd}");
    // Stops are in twips from the left margin, 15 twips a pixel.
    const qreal left = laid_out.layout->caretRect(0).left();
    const auto x = [&](int position) { return laid_out.layout->caretRect(position).left() - left; };
    QVERIFY2(qAbs(x(2) - 100) <= 1, qPrintable(QString::number(x(2)))); // "bb" starts at 1500
    QVERIFY2(qAbs(x(7) - 400) <= 1, qPrintable(QString::number(x(7)))); // "cc" ends at 6000
    const qreal centre = (x(8) + x(10)) / 2;                            // "dd" centred on 9000
    QVERIFY2(qAbs(centre - 600) <= 1, qPrintable(QString::number(centre)));

    rtf::Document back;
    exportDocument(laid_out.document, back);
    QCOMPARE(back.paragraphs().front().format, laid_out.source.paragraphs().front().format);
}

// A list item's label stands at the first line's indent and its text at the
// paragraph's left indent, where its wrapped lines start too, as word
// processors show them; with the file's own tab stops or without.
void TestDrawnFormats::listItemsHang_data()
{
    QTest::addColumn<QByteArray>("words");
    QTest::newRow("no tab stops") << QByteArray("");
    QTest::newRow("a tab stop at the indent") << QByteArray("\\tx720");
    QTest::newRow("a tab stop further on") << QByteArray("\\tx3000");
}

void TestDrawnFormats::listItemsHang()
{
    QFETCH(QByteArray, words);
    LaidOut laid_out("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 Symbol;}}\\f0\\fi-360\\li720" + words
                     + "{\\pntext\\f1\\'b7\\tab}" + QByteArray("word ").repeated(60) + "}");
    const qreal margin = laid_out.layout->caretRect(0).left() + 360 / 15.0 - 720 / 15.0;
    const auto x = [&](int position) { return laid_out.layout->caretRect(position).left() - margin; };
    QVERIFY2(qAbs(x(0) - 24) <= 1, qPrintable(QString::number(x(0)))); // the label at 720 - 360 twips
    QVERIFY2(qAbs(x(2) - 48) <= 1, qPrintable(QString::number(x(2))));
    const int second_line = laid_out.document.firstBlock().layout()->lineAt(1).textStart();
    QVERIFY2(qAbs(x(second_line) - 48) <= 1, qPrintable(QString::number(x(second_line))));

    rtf::Document back;
    exportDocument(laid_out.document, back);
    QCOMPARE(back.paragraphs().front().format, laid_out.source.paragraphs().front().format);
}

// Text in a paragraph or character style is drawn at the size and weight
// the style gives, the way a word processor shows a heading: as if the
// style's formats were the text's own, under its explicit ones.
void TestDrawnFormats::drawnInStyle_data()
{
    QTest::addColumn<QByteArray>("styled");
    QTest::addColumn<QByteArray>("own_formats");
    const QByteArray heading = "{\\stylesheet{\\s1\\b\\fs60 Heading;}}";
    QTest::newRow("paragraph style") << heading + "\\pard\\s1 l" << QByteArray("\\b\\fs60 l");
    QTest::newRow("character style") << QByteArray("{\\stylesheet{\\*\\cs2\\b\\fs60 Strong;}}{\\cs2 l}")
                                     << QByteArray("\\b\\fs60 l");
    QTest::newRow("explicit format over the style") << heading + "\\pard\\s1\\fs30 l" << QByteArray("\\b\\fs30 l");
    QTest::newRow("style based on another")
        << QByteArray("{\\stylesheet{\\s1\\b Bold;}{\\s2\\sbasedon1\\fs60 Big;}}\\pard\\s2 l")
        << QByteArray("\\b\\fs60 l");
}

void TestDrawnFormats::drawnInStyle()
{
    QFETCH(QByteArray, styled);
    QFETCH(QByteArray, own_formats);
    const auto inkOf = [](const QByteArray &body) {
        LaidOut laid_out("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}" + body + "}");
        const QList<Ink> glyphs = glyphInk(laid_out);
        return glyphs.size() == 1 ? glyphs.front() : Ink{};
    };
    const Ink in_style = inkOf(styled), in_own_formats = inkOf(own_formats), plain = inkOf("l");
    QVERIFY(in_style.top >= 0);
    QVERIFY2(in_own_formats != plain, "the explicit formats draw as the plain text does: nothing is shown");
    QVERIFY2(in_style == in_own_formats, qPrintable(QString("in the style %1x%2, in explicit formats %3x%4")
                                                        .arg(in_style.width())
                                                        .arg(in_style.height())
                                                        .arg(in_own_formats.width())
                                                        .arg(in_own_formats.height())));
}

QTEST_MAIN(TestDrawnFormats)
#include "test_drawn_formats.moc"
