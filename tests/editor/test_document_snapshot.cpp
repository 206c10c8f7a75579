// Ranges of a document as a copy keeps them: the calls a sink gets for
// each kind of range, in a document of many formats and in one of a single
// format (which is taken without walking Qt's fragments), the text of short
// and long ranges, and what the clipboard offers staying as it was copied
// while the document changes.
#include "editor/document_builder.h"
#include "editor/document_snapshot.h"
#include "editor/plain_text_reader.h"
#include "editor/rich_text_clipboard.h"
#include "rtf/document.h"
#include "rtf/reader.h"

#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// Writes down every call as a word: B (begin) and E (end of a paragraph),
// D (end of the document) with "c" for a centred paragraph and "l" for
// another; text as "bold:" or "plain:" and its characters; tab; lb.
class CallLog final : public rtf::Sink {
public:
    QString log;

    void beginParagraph(const rtf::ParaFormat &format) override { add(u"B"_qs + align(format)); }
    void text(std::u16string_view text, const rtf::CharFormat &format) override
    {
        add(style(format) + u':' + QString::fromUtf16(text.data(), qsizetype(text.size())));
    }
    void tab(const rtf::CharFormat &format) override { add(u"tab-"_qs + style(format)); }
    void lineBreak(const rtf::CharFormat &format) override { add(u"lb-"_qs + style(format)); }
    void endParagraph(const rtf::ParaFormat &format) override { add(u"E"_qs + align(format)); }
    void endDocument(const rtf::ParaFormat &format) override { add(u"D"_qs + align(format)); }

private:
    void add(const QString &word) { log += (log.isEmpty() ? QString() : u" "_qs) + word; }
    static QString align(const rtf::ParaFormat &format)
    {
        return format.alignment == rtf::Alignment::Center ? u"c"_qs : u"l"_qs;
    }
    static QString style(const rtf::CharFormat &format) { return format.bold ? u"bold"_qs : u"plain"_qs; }
};

// "ab" plain, "cd" bold, a tab and "e" plain; an empty centred paragraph;
// "f", a line break and "gh" bold. Positions: a 0, the first break 6, the
// empty paragraph's break 7, f 8, the line break 9, the end 12.
std::unique_ptr<QTextDocument> manyFormats()
{
    rtf::CharFormat plain;
    plain.font_name = "Arial";
    plain.size_half_points = 20;
    rtf::CharFormat bold = plain;
    bold.bold = true;
    rtf::ParaFormat centred;
    centred.alignment = rtf::Alignment::Center;
    auto document = std::make_unique<QTextDocument>();
    DocumentBuilder builder(*document);
    builder.text(u"ab", plain);
    builder.text(u"cd", bold);
    builder.tab(plain);
    builder.text(u"e", plain);
    builder.endParagraph({});
    builder.endParagraph(centred);
    builder.text(u"f", bold);
    builder.lineBreak(bold);
    builder.text(u"gh", bold);
    builder.endDocument({});
    return document;
}

// The same characters and paragraphs read as plain text: one format.
std::unique_ptr<QTextDocument> oneFormat()
{
    auto document = std::make_unique<QTextDocument>();
    readPlainText("abcd\te\n\nf\u2028gh", *document);
    QTextCursor cursor(document->findBlockByNumber(1));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    return document;
}

QString calls(const QTextDocument &document, int start, int end)
{
    CallLog log;
    DocumentSnapshot(document, start, end).replay(log);
    return log.log;
}

// Qt's own reading of the range, with line ends as plain text has them.
QString selectedText(QTextDocument &document, int start, int end)
{
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

} // namespace

class TestDocumentSnapshot : public QObject {
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void textOfShortAndLongRanges();
    void copyStaysAsCopied();
};

void TestDocumentSnapshot::ranges_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("many");
    QTest::addColumn<QString>("one");

    QTest::newRow("all") << 0 << 12 << "Bl plain:ab bold:cd tab-plain plain:e El Bc Ec Bl bold:f lb-bold bold:gh Dl"
                         << "Bl plain:abcd tab-plain plain:e El Bc Ec Bl plain:f lb-plain plain:gh Dl";
    QTest::newRow("clipped to the document") << -5 << 100
                                             << "Bl plain:ab bold:cd tab-plain plain:e El Bc Ec Bl bold:f "
                                                "lb-bold bold:gh Dl"
                                             << "Bl plain:abcd tab-plain plain:e El Bc Ec Bl plain:f lb-plain "
                                                "plain:gh Dl";
    QTest::newRow("inside a paragraph, across formats") << 1 << 3 << "plain:b bold:c Dl"
                                                        << "plain:bc Dl";
    QTest::newRow("reversed") << 3 << 1 << "plain:b bold:c Dl"
                              << "plain:bc Dl";
    QTest::newRow("over the empty paragraph") << 5 << 9 << "plain:e El Bc Ec Bl bold:f Dl"
                                              << "plain:e El Bc Ec Bl plain:f Dl";
    QTest::newRow("one paragraph break") << 6 << 7 << "El Bc Dc"
                                         << "El Bc Dc";
    QTest::newRow("empty, at a paragraph's start") << 7 << 7 << "Bc Dc"
                                                   << "Bc Dc";
    QTest::newRow("empty, inside a paragraph") << 2 << 2 << "Dl"
                                               << "Dl";
    QTest::newRow("from a paragraph's start to the end") << 7 << 12 << "Bc Ec Bl bold:f lb-bold bold:gh Dl"
                                                         << "Bc Ec Bl plain:f lb-plain plain:gh Dl";
}

void TestDocumentSnapshot::ranges()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, many);
    QFETCH(QString, one);
    QCOMPARE(calls(*manyFormats(), start, end), many);
    QCOMPARE(calls(*oneFormat(), start, end), one);
}

// A range short beside the document is read a character at a time, a long
// one from the whole text: both give what Qt itself reads there, surrogate
// pairs and paragraph breaks included.
void TestDocumentSnapshot::textOfShortAndLongRanges()
{
    QByteArray text;
    for (int line = 0; line < 200; ++line)
        text += "wiersz \xF0\x9F\x98\x80 " + QByteArray::number(line) + (line % 7 ? "\n" : "\t\n");
    QTextDocument document;
    readPlainText(text.toStdString(), document);
    // Formats of their own for a few runs, so that the fragments are walked.
    QTextCursor bold(&document);
    bold.setPosition(30);
    bold.setPosition(900, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(format);
    const int last = document.characterCount() - 1;
    for (const auto &[start, end] :
         {std::pair{0, last}, {0, 5}, {31, 40}, {899, 1000}, {100, last}, {last - 3, last}, {17, 17}}) {
        const DocumentSnapshot snapshot(document, start, end);
        QCOMPARE(snapshot.plainText(), selectedText(document, start, end));
        QCOMPARE(snapshot.size(), end - start);
    }
}

// What a copy put on the clipboard is the text and formats of the moment of
// the copy, whatever is typed, formatted or deleted afterwards, in both of
// the formats it offers.
void TestDocumentSnapshot::copyStaysAsCopied()
{
    std::unique_ptr<QTextDocument> document = manyFormats();
    const std::unique_ptr<QMimeData> copied(rich_text_clipboard::fromRange(*document, 0, 12));
    rtf::Document before;
    {
        const QByteArray rtf = copied->data(rich_text_clipboard::kRtfType);
        rtf::read(std::string_view(rtf.constData(), std::size_t(rtf.size())), before);
    }

    QTextCursor cursor(document.get());
    cursor.setPosition(1);
    cursor.insertText(u"XYZ"_qs);
    cursor.setPosition(8);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.mergeCharFormat(italic);
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();

    QCOMPARE(copied->text(), u"abcd\te\n\nf\ngh"_qs);
    const QByteArray rtf = copied->data(rich_text_clipboard::kRtfType);
    rtf::Document after;
    rtf::read(std::string_view(rtf.constData(), std::size_t(rtf.size())), after);
    QVERIFY(after == before);
    QCOMPARE(QString::fromStdU16String(after.plainText()), u"abcd\te\n\nf\ngh"_qs);
    QVERIFY(after.paragraphs().at(0).runs.at(1).format.bold);
    QVERIFY(!after.paragraphs().at(0).runs.at(1).format.italic);
}

QTEST_MAIN(TestDocumentSnapshot)
#include "test_document_snapshot.moc"
