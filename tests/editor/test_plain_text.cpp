// Plain text into a document: the choice of encoding, encodings, line breaks and the bytes with a
// meaning of their own, each also fed in pieces as a file arrives in chunks.
#include "editor/plain_text_reader.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Qt's document holds at least one block even when empty, so the result has at least one entry: a
// document with no text gives one empty string, not an empty list.
QStringList paragraphs(const QTextDocument &document)
{
    QStringList result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

// The length goes along with the pointer, so a NUL among the bytes does not end the text.
QStringList readWhole(const QByteArray &bytes)
{
    QTextDocument document;
    readPlainText(std::string_view(bytes.constData(), std::size_t(bytes.size())), document);
    return paragraphs(document);
}

// Feeds the bytes in pieces of `piece` bytes.
QStringList readInPieces(const QByteArray &bytes, int piece)
{
    QTextDocument document;
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    // The encoding is chosen from all the bytes before the first piece goes in, so the size of the
    // pieces cannot change the choice.
    PlainTextReader reader(document, plainTextEncodingOf(all));
    // The last piece may be shorter: 5 bytes in pieces of 2 go in as 2, 2 and 1. Empty input skips
    // the loop and goes straight to finish().
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.feed(std::string_view(bytes.constData() + at, std::size_t(qMin<qsizetype>(piece, bytes.size() - at))));
    // Must come before the paragraphs are read: only here does the reader learn that a sequence
    // still open, such as the E2 82 of one row, will get no further bytes.
    reader.finish();
    return paragraphs(document);
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void choosesTheEncoding_data();
    void choosesTheEncoding();
    void takesNoCharFormat();
};

void TestPlainText::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QStringList two{u"ab"_qs, u"cd"_qs};
    QTest::newRow("empty file") << QByteArray() << QStringList{QString()};
    QTest::newRow("no line break") << QByteArray("abc") << QStringList{u"abc"_qs};
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd") << two;
    QTest::newRow("lone LF") << QByteArray("ab\ncd") << two;
    QTest::newRow("lone CR") << QByteArray("ab\rcd") << two;
    QTest::newRow("LF CR is two breaks") << QByteArray("ab\n\rcd") << QStringList{u"ab"_qs, QString(), u"cd"_qs};
    QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\rd") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    QTest::newRow("final LF gives an empty last paragraph") << QByteArray("ab\n") << QStringList{u"ab"_qs, QString()};
    QTest::newRow("lone CR at the very end is a break") << QByteArray("ab\r") << QStringList{u"ab"_qs, QString()};
    // CR LF, CR LF, LF and CR are four breaks, hence five empty paragraphs.
    QTest::newRow("only line breaks") << QByteArray("\r\n\r\n\n\r")
                                      << QStringList{QString(), QString(), QString(), QString(), QString()};
    QTest::newRow("UTF-8 Polish") << QByteArray(
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84")
                                  << QStringList{u"Zażółć gęślą jaźń"_qs};
    QTest::newRow("windows-1250 Polish") << QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3 \x8C\x8F")
                                         << QStringList{u"Zażółć gęślą jaźń ŁÓ ŚŹ"_qs};
    // D3 AF, CA A3, D3 8C and F3 9C 9F BF are all well-formed UTF-8; the BF after "za" has no lead
    // byte and turns the whole text to windows-1250. The A is written \x41 because a plain A would
    // be taken into the hex escape before it.
    QTest::newRow("windows-1250 letters that pair up as UTF-8")
        << QByteArray("R\xD3\xAF\x41 \xCA\xA3 \xD3\x8C \xF3\x9C\x9F\xBF, za\xBF\xF3\xB3\xE6")
        << QStringList{u"RÓŻA ĘŁ ÓŚ óśźż, zażółć"_qs};
    QTest::newRow("UTF-8 and windows-1250 in one file is windows-1250")
        << QByteArray("\xC5\xBC\xBF") << QStringList{u"ĹĽż"_qs};
    // The mark keeps the file UTF-8, so C5 BC is still one ż, and only the stray BF is read by
    // itself, as windows-1250's ż. Without the mark, the row above gets three letters from the
    // same bytes.
    QTest::newRow("after UTF-8's byte-order mark a stray byte is windows-1250")
        << QByteArray("\xEF\xBB\xBF\xC5\xBC\xBF") << QStringList{u"żż"_qs};
    QTest::newRow("four-byte UTF-8") << QByteArray("a\xF0\x9F\x98\x80z") << QStringList{u"a\U0001F600z"_qs};
    QTest::newRow("overlong form is two windows-1250 bytes")
        << QByteArray("\xC0\x80") << QStringList{u"\u0154\u20AC"_qs};
    QTest::newRow("UTF-16 surrogate in UTF-8 is not UTF-8")
        << QByteArray("\xED\xA0\x80") << QStringList{u"\u00ED\u00A0\u20AC"_qs};
    QTest::newRow("sequence cut by a line break") << QByteArray("\xC5\n") << QStringList{u"\u0139"_qs, QString()};
    // The encoding is still UTF-8 here, as a sequence cut at the end does not count against it;
    // the two leftover bytes are each read as windows-1250.
    QTest::newRow("sequence cut by the end of the file") << QByteArray("a\xE2\x82") << QStringList{u"a\u00E2\u201A"_qs};
    QTest::newRow("bytes windows-1250 leaves unassigned stay C1 characters")
        << QByteArray("\x81\x83\x88\x90\x98") << QStringList{u"\u0081\u0083\u0088\u0090\u0098"_qs};
    // The explicit 3 is needed: without it QByteArray would stop at the NUL and hold only "a".
    QTest::newRow("NUL shows as the symbol for null") << QByteArray("a\0b", 3) << QStringList{u"a\u2400b"_qs};
    // The literal is split because "\xBFab" would be read as one long hex escape.
    QTest::newRow("byte-order mark at the start is dropped") << QByteArray("\xEF\xBB\xBF"
                                                                           "ab")
                                                             << QStringList{u"ab"_qs};
    QTest::newRow("byte-order mark later is kept") << QByteArray("a\xEF\xBB\xBF") << QStringList{u"a\uFEFF"_qs};
    QTest::newRow("tab and other controls pass") << QByteArray("a\tb\x1B") << QStringList{u"a\tb\u001B"_qs};
}

// Each row is read whole and then in pieces, and both must give the same paragraphs.
void TestPlainText::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(readWhole(bytes), expected);
    // A file arrives in chunks that may split a CR LF or a UTF-8 sequence.
    for (int piece : {1, 2, 3})
        QCOMPARE(readInPieces(bytes, piece), expected);
}

void TestPlainText::choosesTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    // Two bytes 2^19 times, exactly 1,048,576 bytes.
    const QByteArray megabyte_of_utf8 = QByteArray("\xC5\xBC").repeated(1 << 19);
    QTest::newRow("nothing") << QByteArray() << true;
    QTest::newRow("ASCII") << QByteArray("abc\n") << true;
    QTest::newRow("UTF-8") << QByteArray("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87") << true;
    QTest::newRow("windows-1250") << QByteArray("za\xBF\xF3\xB3\xE6") << false;
    QTest::newRow("windows-1250 pairing up as UTF-8 until one does not")
        << QByteArray("R\xD3\xAF\x41 \xCA\xA3 za\xBF") << false;
    QTest::newRow("UTF-8 cut short at the end") << QByteArray("za\xC5") << true;
    QTest::newRow("byte-order mark, then a byte of no UTF-8") << QByteArray("\xEF\xBB\xBF\xBF") << true;
    // The BF lies 1,048,574 bytes after the first byte that is not ASCII, just inside the
    // megabyte. Counted from the start of the file it would lie at 1,048,577, outside, so the row
    // also checks that the leading "abc" is not counted.
    QTest::newRow("a byte of no UTF-8 within a megabyte of the first that is not ASCII")
        << QByteArray("abc") + megabyte_of_utf8.chopped(2) + "\xBF" << false;
    QTest::newRow("a byte of no UTF-8 past that megabyte") << QByteArray("abc") + megabyte_of_utf8 + "\xBF" << true;
    // Two megabytes of ASCII do not use up the megabyte, which starts at the BF.
    QTest::newRow("megabytes of ASCII, then windows-1250") << QByteArray("abcd").repeated(1 << 19) + "za\xBF" << false;
}

void TestPlainText::choosesTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(plainTextEncodingOf(all) == PlainTextEncoding::Utf8, utf8);
}

void TestPlainText::takesNoCharFormat()
{
    QTextDocument document;
    readPlainText("one\ntwo", document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Goes through the block's fragments; an empty paragraph has none, so both lines of the
        // sample have text to check.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY(it.fragment().charFormat().properties().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestPlainText)
#include "test_plain_text.moc"
