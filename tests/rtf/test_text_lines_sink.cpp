// rtf-tool's text as it is written while the file is read: byte for byte
// what the whole document's plainTextLines() gives, whatever the size of
// the pieces it is handed on in, and a failing output reported.
#include "rtf/tool/text_lines_sink.h"

#include "rtf/document.h"
#include "rtf/reader.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <string>

// Compares two routes from RTF to plain text: reading into a Document and asking for its lines,
// and reading into a TextLinesSink that hands the text to a callback in pieces. The joined pieces
// must equal the document's lines for small handwritten inputs and, where present, a corpus of
// files. A last test has the callback refuse its first piece.
class TestTextLinesSink : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheDocument_data();
    void sameAsTheDocument();
    void sameAsTheDocumentOnTheCorpus();
    void refusedOutputIsReported();
};

namespace {

// Piece sizes that put a piece's end inside every kind of character (0 is taken as 1).
constexpr std::size_t kPieceSizes[] = {0, 1, 2, 3, 5, 256 * 1024};

std::string documentLines(const std::string &rtf)
{
    rtf::Document document;
    rtf::read(rtf, document);
    return document.plainTextLines();
}

// What the sink hands on for `rtf`, joined.
std::string streamedLines(const std::string &rtf, std::size_t piece_bytes)
{
    // The result is copied while the sink is still alive, so a last piece handed on only by its
    // destructor would be missing here. The callback refers to this string, which therefore has to
    // outlive the sink.
    std::string out;
    TextLinesSink sink(
        [&](std::string_view piece) {
            out += piece;
            return true;
        },
        piece_bytes);
    rtf::read(rtf, sink);
    return sink.succeeded() ? out : std::string("(failed)");
}

} // namespace

void TestTextLinesSink::sameAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("rtf");
    auto row = [](const char *name, const char *rtf) { QTest::newRow(name) << QByteArray(rtf); };
    row("nothing at all", "{\\rtf1 }");
    row("one paragraph", "{\\rtf1 a}");
    row("empty last paragraph", "{\\rtf1 a\\par}");
    row("empty paragraphs", "{\\rtf1 \\par\\par}");
    row("a tab alone is not empty", "{\\rtf1 a\\par\\tab}");
    row("a line break alone is not empty", "{\\rtf1 a\\par\\line}");
    row("table cells", "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row after}");
    row("two and three bytes", "{\\rtf1\\ansicpg1250 \\'b9\\'e6 \\u8364? \\u20013?}");
    row("a pair in one run", "{\\rtf1 \\u-10179?\\u-8704?}");
    // The two numbers are the halves D83D and DE00 of U+1F600. The first half has to be kept
    // across the format change, or the pair would become two broken characters.
    row("a pair split by a format change", "{\\rtf1 {\\b \\u-10179?}\\u-8704?}");
    row("a lone high surrogate before a paragraph's end", "{\\rtf1 a\\u-10179?\\par b}");
    row("a lone high surrogate at the document's end", "{\\rtf1 a\\u-10179?}");
    row("a lone high surrogate before a tab", "{\\rtf1 \\u-10179?\\tab x}");
    // The first high half stays alone; the second pairs with the low half after it.
    row("a lone high surrogate before another", "{\\rtf1 \\u-10179?\\u-10179?\\u-8704?}");
    row("a lone low surrogate", "{\\rtf1 a\\u-8704?b}");
    row("a pair across a paragraph break", "{\\rtf1 \\u-10179?\\par\\u-8704?}");
}

void TestTextLinesSink::sameAsTheDocument()
{
    QFETCH(QByteArray, rtf);
    const std::string data = rtf.toStdString();
    const std::string expected = documentLines(data);
    for (std::size_t piece_bytes : kPieceSizes)
        QCOMPARE(streamedLines(data, piece_bytes), expected);
}

void TestTextLinesSink::sameAsTheDocumentOnTheCorpus()
{
    const QString shared = qEnvironmentVariable("WERTYK_SHARED_DIR");
    const QString corpus = shared + "/rtf-corpus";
    if (shared.isEmpty() || !QFile::exists(corpus))
        QSKIP("the RTF corpus (WERTYK_SHARED_DIR/rtf-corpus) is not on this machine");
    int compared = 0;
    QDirIterator it(corpus, {"*.rtf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const std::string data = file.readAll().toStdString();
        // A file that only bears the name .rtf is passed over and not counted.
        if (!rtf::looksLikeRtf(data))
            continue;
        const std::string expected = documentLines(data);
        // Seven shares no factor with 2, 3 or 4, so in a run of equally long characters the piece
        // ends fall at every offset inside them.
        for (std::size_t piece_bytes : {std::size_t(7), std::size_t(256 * 1024)})
            QVERIFY2(streamedLines(data, piece_bytes) == expected, qPrintable(path));
        ++compared;
    }
    // Without this, a corpus folder holding no RTF would pass with nothing compared.
    QVERIFY(compared > 0);
}

// After the first refusal nothing more is handed on, and the sink says so.
void TestTextLinesSink::refusedOutputIsReported()
{
    int offered = 0;
    TextLinesSink sink(
        [&](std::string_view) {
            ++offered;
            return false;
        },
        4);
    // The reader still reports Ok, as the input was sound: a refused output shows only in
    // succeeded(). The text is several times the four-byte piece size, so a sink that carried on
    // would call back more than once.
    QCOMPARE(rtf::read("{\\rtf1 first\\par second\\par third}", sink), rtf::ReadStatus::Ok);
    QVERIFY(!sink.succeeded());
    QCOMPARE(offered, 1);
}

QTEST_GUILESS_MAIN(TestTextLinesSink)
#include "test_text_lines_sink.moc"
