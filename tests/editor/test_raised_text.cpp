// Super- and subscript and raised or lowered text in the editor's document:
// the formats the RTF gives, how Qt's text layout draws them (raised or
// lowered; super- and subscript smaller), and the same formats back out.
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "rtf/document.h"
#include "rtf/reader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

class TestRaisedText : public QObject {
    Q_OBJECT
private slots:
    void drawnRaisedAndLowered_data();
    void drawnRaisedAndLowered();
};

namespace {

struct Ink {
    int top = -1, bottom = -1; // rows of the highest and lowest drawn pixels; -1 when none
    int height() const { return bottom - top + 1; }
};

// The ink of each drawn glyph of the first paragraph, left to right, in an
// image of the paragraph drawn on white: glyphs are told apart by the blank
// columns between them (the text's glyphs must not touch).
QList<Ink> glyphInk(const QTextDocument &document)
{
    QTextLayout *layout = document.firstBlock().layout();
    const QRectF bounds = layout->boundingRect();
    // Room above and below, since raised and lowered text leaves the line.
    constexpr int kMargin = 20;
    QImage image(int(bounds.right()) + 2, int(bounds.bottom()) + 2 * kMargin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layout->draw(&painter, QPointF(0, kMargin));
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
        if (!in_glyph)
            glyphs.append(column);
        in_glyph = true;
        glyphs.back().top = std::min(glyphs.back().top, column.top);
        glyphs.back().bottom = std::max(glyphs.back().bottom, column.bottom);
    }
    return glyphs;
}

} // namespace

void TestRaisedText::drawnRaisedAndLowered_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("direction"); // 1 raised, -1 lowered
    QTest::addColumn<bool>("smaller");
    QTest::newRow("superscript") << QByteArray("\\super") << 1 << true;
    QTest::newRow("subscript") << QByteArray("\\sub") << -1 << true;
    QTest::newRow("raised by \\up") << QByteArray("\\up12") << 1 << false;
    QTest::newRow("lowered by \\dn") << QByteArray("\\dn12") << -1 << false;
}

void TestRaisedText::drawnRaisedAndLowered()
{
    QFETCH(QByteArray, word);
    QFETCH(int, direction);
    QFETCH(bool, smaller);
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs40 x " + word + " x\\plain\\f0\\fs40  x}";
    rtf::Document source;
    QCOMPARE(rtf::read(rtf.toStdString(), source), rtf::ReadStatus::Ok);
    QTextDocument document;
    DocumentBuilder builder(document);
    source.replay(builder);
    document.documentLayout()->documentSize(); // lays the document out

    const QList<Ink> glyphs = glyphInk(document);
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
    exportDocument(document, back);
    QCOMPARE(back.paragraphs().front().runs.at(1).format, source.paragraphs().front().runs.at(1).format);
}

QTEST_MAIN(TestRaisedText)
#include "test_raised_text.moc"
