// Typing takes the format of the text it joins: at the start of the document
// or of a paragraph, that of the character after it; elsewhere, that of
// the character before it.
#include "editor/document_builder.h"
#include "editor/rich_edit_widget.h"
#include "rtf/document.h"
#include "rtf/reader.h"
#include "tests/support/typing.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

class TestTypingFormat : public QObject {
    Q_OBJECT
private slots:
    void typedTextJoinsItsNeighbour_data();
    void typedTextJoinsItsNeighbour();
};

void TestTypingFormat::typedTextJoinsItsNeighbour_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<int>("offset");    // in the paragraph; -1 leaves the cursor where opening put it
    QTest::addColumn<int>("neighbour"); // the character whose format the typed one takes, in the paragraph
    QTest::newRow("the document's start, as opened") << 0 << -1 << 0;
    QTest::newRow("a paragraph's start") << 1 << 0 << 0;
    QTest::newRow("after a character") << 1 << 3 << 2;
}

void TestTypingFormat::typedTextJoinsItsNeighbour()
{
    QFETCH(int, paragraph);
    QFETCH(int, offset);
    QFETCH(int, neighbour);
    RichEditWidget edit;
    auto *document = new QTextDocument(&edit);
    rtf::Document source;
    QCOMPARE(rtf::read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red0\\green128\\blue0;}"
                       "\\f0\\fs40\\cf1 green\\par\\f1\\fs16\\cf0 sm\\b all}",
                       source),
             rtf::ReadStatus::Ok);
    DocumentBuilder builder(*document);
    source.replay(builder);
    edit.showDocument(document);
    edit.show();
    const int start = document->findBlockByNumber(paragraph).position();
    if (offset >= 0) {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(start + offset);
        edit.setTextCursor(cursor);
    }
    const QTextCharFormat expected = [&] {
        QTextCursor at(document);
        at.setPosition(start + neighbour + 1);
        return at.charFormat();
    }();

    typeText(&edit, u"x"_qs);
    QTextCursor typed(document);
    typed.setPosition(start + std::max(offset, 0) + 1);
    QCOMPARE(typed.charFormat().fontFamilies(), expected.fontFamilies());
    QCOMPARE(typed.charFormat().fontPointSize(), expected.fontPointSize());
    QCOMPARE(typed.charFormat().fontWeight(), expected.fontWeight());
    QCOMPARE(typed.charFormat().foreground(), expected.foreground());
}

QTEST_MAIN(TestTypingFormat)
#include "test_typing_format.moc"
