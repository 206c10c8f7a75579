// TextIndex: the CR LF text of a QTextDocument, its positions both ways, and
// its search, kept right through edits of every kind.
#include "editor/text_index.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace {

// Keeps the code units one for one, so sizes and positions stay valid, and gives QCOMPARE a type
// whose value it can print on a mismatch.
QString qs(const std::u16string &text) { return QString::fromStdU16String(text); }

// Fills `document` by cursor insertion, so that '\n' makes a paragraph
// break and U+2028 a line break inside a paragraph, as typing does.
void fill(QTextDocument &document, const QString &content)
{
    document.clear();
    // This insertion goes on the document's undo stack, so a later undo() can take the filled text
    // away again.
    QTextCursor(&document).insertText(content);
}

// The text of `document` as a fresh index builds it.
std::u16string freshText(QTextDocument &document)
{
    // This index has seen no edits, so its text serves as the reference for an index that was
    // patched. The result is returned by value because the index ends with this function.
    TextIndex fresh(&document);
    return fresh.text();
}

const QString kGrinning = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
const QString kSoftBreak = QString(QChar::LineSeparator);

} // namespace

class TestTextIndex : public QObject {
    Q_OBJECT
private slots:
    void countsUnits_data();
    void countsUnits();
    // Runs on the rows of countsUnits but fetches only "content": here the expected values come
    // from the rules of the mapping, not from a table.
    void mapsEveryPositionBothWays_data() { countsUnits_data(); }
    void mapsEveryPositionBothWays();
    void mapsInsideABreakToTheParagraphEnd();
    void clipsPositionsOutsideTheText();
    void keepsEveryCharacterAtItsPosition_data();
    void keepsEveryCharacterAtItsPosition();
    void followsRandomEdits_data();
    void followsRandomEdits();
    void followsWholeDocumentChanges();
    void followsUndoAndRedo();
    void followsEditsAtTheEnd();
    void isEmptyOnceTheDocumentIsGone();
    void finds_data();
    void finds();
};

// content (as typed), the expected Text(), and pairs of
// (document position, text position) that must correspond.
void TestTextIndex::countsUnits_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QPoint>>("pairs"); // x: document, y: text

    // Even an empty document holds one character, its final paragraph separator. That one has no
    // counterpart in the text, whose length is 0.
    QTest::newRow("empty") << QString() << QString() << QList<QPoint>{{0, 0}};
    QTest::newRow("one paragraph") << "abc"
                                   << "abc" << QList<QPoint>{{0, 0}, {3, 3}};
    // A paragraph break is one character in the document and two in the text, so each break before
    // a position moves it one further: 'c' is at 3 in the document and at 4 in the text.
    QTest::newRow("two paragraphs") << "ab\ncd"
                                    << "ab\r\ncd" << QList<QPoint>{{2, 2}, {3, 4}, {5, 6}};
    QTest::newRow("empty paragraphs") << "\n\n"
                                      << "\r\n\r\n"
                                      << QList<QPoint>{{0, 0}, {1, 2}, {2, 4}};
    QTest::newRow("soft break counts one") << "ab" + kSoftBreak + "cd"
                                           << "ab" + kSoftBreak + "cd" << QList<QPoint>{{2, 2}, {3, 3}, {5, 5}};
    // Both sides count UTF-16 units, so the surrogate pair causes no shift. Only the break does:
    // 'c' is at 5 in the document and at 6 in the text.
    QTest::newRow("non-BMP counts two") << "a" + kGrinning + "b\nc"
                                        << "a" + kGrinning + "b\r\nc"
                                        << QList<QPoint>{{1, 1}, {3, 3}, {4, 4}, {5, 6}, {6, 7}};
    // The soft break at document position 3 follows one paragraph break and so maps to 4. The end,
    // 5, follows two and maps to 7.
    QTest::newRow("all together") << kGrinning + "\n" + kSoftBreak + "\n"
                                  << kGrinning + "\r\n" + kSoftBreak + "\r\n"
                                  << QList<QPoint>{{2, 2}, {3, 4}, {4, 5}, {5, 7}};
}

void TestTextIndex::countsUnits()
{
    QFETCH(QString, content);
    QFETCH(QString, text);
    QFETCH(QList<QPoint>, pairs);
    QTextDocument document;
    fill(document, content);
    TextIndex index(&document);

    QCOMPARE(qs(index.text()), text);
    // The length computed from the document alone must agree with the text the index really built.
    QCOMPARE(TextIndex::textLength(document), text.size());
    for (const QPoint &pair : pairs) {
        QCOMPARE(TextIndex::textPosition(document, pair.x()), pair.y());
        QCOMPARE(TextIndex::documentPosition(document, pair.y()), pair.x());
    }
}

void TestTextIndex::mapsEveryPositionBothWays()
{
    QFETCH(QString, content);
    QTextDocument document;
    fill(document, content);
    // characterCount() includes the final separator, so one less is the last position a cursor can
    // take: "ab\ncd" has 6 characters and ends at 5.
    const int end = document.characterCount() - 1;
    int previous = -1;
    for (int position = 0; position <= end; ++position) {
        const int text_position = TextIndex::textPosition(document, position);
        // Strict growth means that no two document positions share a text position. Without it the
        // way back, checked next, could not be exact.
        QVERIFY2(text_position > previous, "text positions must grow with document positions");
        QCOMPARE(TextIndex::documentPosition(document, text_position), position);
        previous = text_position;
    }
    // The last position maps to the very end of the text, as the final separator adds no CR LF.
    QCOMPARE(previous, TextIndex::textLength(document));
}

// textPosition never yields a place between CR and LF, but a caller may pass one to
// documentPosition. It then goes back to the CR, that is, to the end of the paragraph the break
// closes.
void TestTextIndex::mapsInsideABreakToTheParagraphEnd()
{
    QTextDocument document;
    fill(document, "ab\ncd\n\nef");
    // "ab" CR LF "cd" CR LF CR LF "ef": 3, 7 and 9 fall between a CR and its LF.
    QCOMPARE(TextIndex::documentPosition(document, 3), 2);
    QCOMPARE(TextIndex::documentPosition(document, 7), 5);
    // The third paragraph is empty, so its start and its end are the same document position, 6,
    // where its CR stands at 8 in the text.
    QCOMPARE(TextIndex::documentPosition(document, 9), 6);
}

// Positions out of range go to the nearest end instead of failing. The upper ends differ by the
// one break: 5 in the document, 6 in the text.
void TestTextIndex::clipsPositionsOutsideTheText()
{
    QTextDocument document;
    fill(document, "ab\ncd");
    QCOMPARE(TextIndex::documentPosition(document, -5), 0);
    QCOMPARE(TextIndex::documentPosition(document, 1000), 5);
    QCOMPARE(TextIndex::textPosition(document, -5), 0);
    QCOMPARE(TextIndex::textPosition(document, 1000), 6);
}

void TestTextIndex::keepsEveryCharacterAtItsPosition_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("paragraphs") << "<p>one</p><p></p><p>three</p>";
    QTest::newRow("line breaks") << "<p>a<br>b<br><br>c</p>";
    // Each table cell holds a paragraph of its own, also the empty one, so the text gets a CR LF
    // at cell ends too.
    QTest::newRow("table") << "<p>before</p><table><tr><td>a</td><td>b</td></tr>"
                              "<tr><td>c</td><td></td></tr></table><p>after</p>";
    // An image takes one character in the document, the object replacement character, whether or
    // not its file can be loaded.
    QTest::newRow("image") << "<p>x<img src=\"none.png\">y</p>";
    QTest::newRow("non-BMP") << "<p>&#x1F600;&#x1F601;</p><p>z</p>";
}

// Every character of the document is in the text at its mapped position,
// and the text has the length the mapping gives, whatever the document holds.
void TestTextIndex::keepsEveryCharacterAtItsPosition()
{
    QFETCH(QString, html);
    QTextDocument document;
    document.setHtml(html);
    TextIndex index(&document);
    const std::u16string &text = index.text();
    QCOMPARE(text.size(), size_t(TextIndex::textLength(document)));
    // Stops before the final separator, for which the text has nothing. Positions go by code unit,
    // so the halves of a surrogate pair are compared one at a time.
    for (int position = 0; position < document.characterCount() - 1; ++position) {
        const QChar c = document.characterAt(position);
        const int at = TextIndex::textPosition(document, position);
        // A block's length counts its separator, so this is true just at the block's last
        // position: for "ab\ncd" the first block has position 0 and length 3, giving 2. The block
        // is asked, not the character, since a table's boundaries are not marked by plain
        // paragraph separators.
        if (document.findBlock(position).position() + document.findBlock(position).length() - 1 == position)
            QCOMPARE(qs(text.substr(at, 2)), "\r\n");
        else
            QCOMPARE(QChar(text[at]), c);
    }
}

void TestTextIndex::followsRandomEdits_data()
{
    // The index is used after one edit in `between` on average, not at fixed steps, so the runs of
    // unseen edits vary in length.
    QTest::addColumn<int>("between");
    QTest::newRow("a use after each edit") << 1;
    QTest::newRow("a use after a few edits") << 4;
    QTest::newRow("a use after runs of edits") << 40;
}

// Edits of every kind, followed by a use of the index after each or after
// runs of them, so that edits are patched into text that is in step one by
// one or many at a time; after each use the index must agree with one built
// afresh.
void TestTextIndex::followsRandomEdits()
{
    QFETCH(int, between);
    // A fixed seed gives the same edits in each run, so a failing step can be reproduced.
    QRandomGenerator random(20240601);
    // The empty piece makes insertText a plain removal of the selection, or no change at all when
    // nothing is selected.
    const QStringList pieces{"x", "Ala ", "\n", "a\nb", kSoftBreak, kGrinning, "\n\n", "żółw", ""};
    QTextDocument document;
    fill(document, "start\nof the\ntext");
    TextIndex index(&document);
    // Uses the index before the first edit, so that the edits meet a text already in step instead
    // of one still to be built.
    index.text();
    for (int step = 0; step < 2000; ++step) {
        const int end = document.characterCount() - 1;
        QTextCursor cursor(&document);
        cursor.setPosition(random.bounded(end + 1));
        // Both ends are drawn from 0 to `end` inclusive. The selection may therefore run
        // backwards, be empty, or cover the whole document.
        cursor.setPosition(random.bounded(end + 1), QTextCursor::KeepAnchor);
        switch (random.bounded(6)) {
        case 0: cursor.insertText(pieces[random.bounded(pieces.size())]); break;
        case 1: cursor.removeSelectedText(); break;
        case 2: cursor.insertBlock(); break;
        // A format change is also reported through contentsChange, with as many characters added
        // as removed, and must leave the text as it was.
        case 3: {
            QTextCharFormat bold;
            bold.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
            cursor.mergeCharFormat(bold);
            break;
        }
        // Replaces the selection with several paragraphs in a single edit.
        case 4: cursor.insertFragment(QTextDocumentFragment::fromHtml("<b>p</b><p>q</p>r")); break;
        // Ignores the cursor. It can go back as far as the initial fill, and does nothing when no
        // step is left.
        case 5: document.undo(); break;
        }
        // bounded(1) is always 0, so the first row compares after every step. The others compare
        // after about one step in 4 or in 40.
        if (int(random.bounded(between)) == 0)
            QCOMPARE(qs(index.text()), qs(freshText(document)));
    }
    // With `between` above 1 the last edits may not have been followed by a use, so they are
    // checked here.
    QCOMPARE(qs(index.text()), qs(freshText(document)));
}

void TestTextIndex::followsWholeDocumentChanges()
{
    QTextDocument document;
    fill(document, "old\ntext");
    TextIndex index(&document);
    QCOMPARE(qs(index.text()), "old\r\ntext");

    // The closing '\n' opens an empty last paragraph, hence the CR LF at the end of the text.
    document.setPlainText("new\nlines\n");
    QCOMPARE(qs(index.text()), "new\r\nlines\r\n");
    document.setHtml("<p>one</p><p>two<br>three</p>");
    QCOMPARE(qs(index.text()), "one\r\ntwo" + kSoftBreak + "three");
    document.clear();
    QCOMPARE(qs(index.text()), QString());
    // One large insertion into an emptied document: 200000 letters, 2 for the break and 3 for
    // "end" make 200005. From 199998 on, two letters are left before the CR.
    QTextCursor(&document).insertText(QString(200000, 'q') + "\nend");
    QCOMPARE(index.text().size(), size_t(200005));
    QCOMPARE(qs(index.text().substr(199998)), "qq\r\nend");
}

void TestTextIndex::followsUndoAndRedo()
{
    QTextDocument document;
    fill(document, "ab");
    TextIndex index(&document);
    index.text();
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    // The three characters and their break form one undo step, so a single undo() must bring back
    // "ab" and a single redo() all of it.
    cursor.insertText("1\n2");
    QCOMPARE(qs(index.text()), "a1\r\n2b");
    document.undo();
    QCOMPARE(qs(index.text()), "ab");
    document.redo();
    QCOMPARE(qs(index.text()), "a1\r\n2b");
}

// Paragraphs put at the end and taken away again, as Enter and Backspace
// there do: Qt reports them with the final separator in the change.
void TestTextIndex::followsEditsAtTheEnd()
{
    QTextDocument document;
    fill(document, "ab\ncd");
    TextIndex index(&document);
    index.text();
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QCOMPARE(qs(index.text()), "ab\r\ncd\r\n");
    // Three edits without a use between them, so the index has to take in several changes at the
    // end of the document at once.
    cursor.insertText("e");
    cursor.insertBlock();
    cursor.insertBlock();
    QCOMPARE(qs(index.text()), "ab\r\ncd\r\ne\r\n\r\n");
    cursor.deletePreviousChar();
    cursor.deletePreviousChar();
    QCOMPARE(qs(index.text()), "ab\r\ncd\r\ne");
    // Selects from the start of "cd" to the end, document positions 3 to 7. insertBlock() then
    // replaces "cd", the break and "e" with one break, which leaves "ab" and two empty paragraphs.
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    cursor.insertBlock();
    QCOMPARE(qs(index.text()), "ab\r\n\r\n");
    QCOMPARE(qs(index.text()), qs(freshText(document)));
}

void TestTextIndex::isEmptyOnceTheDocumentIsGone()
{
    auto document = std::make_unique<QTextDocument>();
    fill(*document, "text");
    TextIndex index(document.get());
    QCOMPARE(qs(index.text()), "text");
    document.reset();
    QVERIFY(index.document() == nullptr);
    QVERIFY(index.text().empty());
    // The old text had a 't' at 0, so an index still holding it would return 0 here.
    QCOMPARE(index.find(u"t", 0, 4, true, false), -1);
}

void TestTextIndex::finds_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("needle");
    // `start`, `length` and `expected` count units of the CR LF text, not document positions. -1
    // means no occurrence.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("match_case");
    QTest::addColumn<bool>("whole_word");
    QTest::addColumn<int>("expected");

    QTest::newRow("first") << "Ala ma kota"
                           << "a" << 0 << 11 << true << false << 2;
    QTest::newRow("from start") << "Ala ma kota"
                                << "a" << 3 << 8 << true << false << 5;
    QTest::newRow("ends at range end") << "Ala ma kota"
                                       << "ta" << 0 << 11 << true << false << 9;
    // The range ends at 10, between the 't' at 9 and the 'a' at 10. An occurrence must lie in the
    // range as a whole.
    QTest::newRow("past range end") << "Ala ma kota"
                                    << "ta" << 0 << 10 << true << false << -1;
    QTest::newRow("case told apart") << "kot Kot"
                                     << "Kot" << 0 << 7 << true << false << 4;
    QTest::newRow("case ignored") << "kot Kot"
                                  << "KOT" << 0 << 7 << false << false << 0;
    QTest::newRow("Polish case ignored") << "ŻÓŁW"
                                         << "żółw" << 0 << 4 << false << false << 0;
    QTest::newRow("inside a word") << "kotek"
                                   << "kot" << 0 << 5 << true << false << 0;
    QTest::newRow("whole word rejects") << "kotek"
                                        << "kot" << 0 << 5 << true << true << -1;
    // The "kot" at 0 is refused because 'e' follows it. The search must go on from there to the
    // one at 6, where a full stop ends the word.
    QTest::newRow("whole word accepts") << "kotek kot."
                                        << "kot" << 0 << 10 << true << true << 6;
    // The range starts right at "tek", but the 'o' before it, outside the range, still shows that
    // no word starts there.
    QTest::newRow("whole word sees past range") << "kotek"
                                                << "tek" << 2 << 3 << true << true << -1;
    QTest::newRow("across a break") << "ab\ncd"
                                    << "b\r\nc" << 0 << 6 << true << false << 1;
    QTest::newRow("after a break") << "ab\ncd"
                                   << "cd" << 0 << 6 << true << false << 4;
    QTest::newRow("after non-BMP") << kGrinning + "x"
                                   << "x" << 0 << 3 << true << false << 2;
    QTest::newRow("non-BMP needle") << "a" + kGrinning << kGrinning << 0 << 3 << true << false << 1;
    // U+6100 'b' is the bytes 00 61 62 00: U+6261 (bytes 61 62) occurs only
    // across the two units, which is no occurrence.
    QTest::newRow("odd byte offset") << QString::fromUtf16(u"\u6100b") << QString::fromUtf16(u"\u6261") << 0 << 2
                                     << true << false << -1;
    // The bytes are 00 61 62 00 61 62. The hit at byte 1 straddles two units and is passed over,
    // and the next one, at byte 4, is unit 2.
    QTest::newRow("after odd hit") << QString::fromUtf16(u"\u6100b\u6261") << QString::fromUtf16(u"\u6261") << 0 << 3
                                   << true << false << 2;
    QTest::newRow("empty needle") << "abc"
                                  << "" << 0 << 3 << true << false << -1;
    QTest::newRow("empty text") << ""
                                << "a" << 0 << 0 << true << false << -1;
    QTest::newRow("negative length") << "abc"
                                     << "a" << 0 << -1 << true << false << -1;
    QTest::newRow("start past end") << "abc"
                                    << "a" << 9 << 3 << true << false << -1;
    QTest::newRow("negative start clipped") << "abc"
                                            << "a" << -4 << 10 << true << false << 0;
    // start + length would overflow an int here, so the range has to be cut to the text without
    // forming that sum.
    QTest::newRow("huge length clipped") << "abc"
                                         << "c" << 1 << 2147483647 << true << false << 2;
}

void TestTextIndex::finds()
{
    QFETCH(QString, content);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, match_case);
    QFETCH(bool, whole_word);
    QFETCH(int, expected);
    QTextDocument document;
    fill(document, content);
    TextIndex index(&document);
    // The needle does not pass through fill(), so a needle with a break must spell out CR LF,
    // while the content uses '\n'.
    QCOMPARE(index.find(needle.toStdU16String(), start, length, match_case, whole_word), expected);
}

QTEST_MAIN(TestTextIndex)
#include "test_text_index.moc"
