// Reading RTF a step at a time: the sink gets what one whole read gives it,
// wherever the steps end (inside a table of fonts, a hex escape, a \uN
// fallback, a skipped group or a long run of text) and wherever the file
// itself ends, and the reader never reads again what it has gone past.
#include "rtf/document.h"
#include "rtf/incremental_reader.h"
#include "rtf/reader.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// A little of everything the reader carries from one step to the next.
std::string fixture()
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0"
                      "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset238 Times New Roman CE;}"
                      "{\\f2\\fnil\\fcharset128 MS Mincho;}{\\f3\\fnil\\fcharset2 Symbol;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                      "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 Heading 1;}}"
                      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveltext\\'01\\u8226 ?;"
                      "\\levelnumbers;\\f3\\fi-360\\li720}\\listid7}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
                      "\\pard\\s1\\b\\fs32 Tytu\\'b3\\par"
                      "\\pard\\plain\\f1\\fs24\\cf1 Za\\'bf\\'f3\\'b3\\'e6 {\\i g\\'ea\\'9cl\\'b9} "
                      "\\uc2\\u1100\\'3f\\'3f ja\\u378?\\'9f\\par"
                      "{\\listtext\\f3\\'b7\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 pierwszy\\par"
                      "\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row"
                      "\\pard\\qc{\\*\\unknown skipped {nested}}{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}} "
                      "\\f2\\'82\\'a0 \\line end\\tab x\\par\\pard ";
    for (int i = 0; i < 20'000; ++i)
        rtf += "tekst ";
    rtf += "\\par}";
    return rtf;
}

rtf::Document wholeRead(std::string_view data)
{
    rtf::Document document;
    rtf::read(data, document);
    return document;
}

// The document read in steps of `step` bytes, and how many steps it took.
std::pair<rtf::Document, int> readInSteps(std::string_view data, std::size_t step)
{
    std::pair<rtf::Document, int> result;
    rtf::IncrementalReader reader(data, result.first);
    do
        ++result.second;
    while (reader.readOn(step));
    return result;
}

// The same, with the bytes that the reader has gone past spoilt after each
// step, as a caller that gives back their memory spoils them.
rtf::Document readInStepsSpoiling(std::string data, std::size_t step)
{
    rtf::Document document;
    rtf::IncrementalReader reader(data, document);
    std::size_t spoilt = 0;
    bool more;
    do {
        more = reader.readOn(step);
        const std::size_t passed = reader.position();
        if (passed < spoilt || passed > data.size())
            qFatal("the reader went back, or past the end");
        std::fill(data.begin() + std::ptrdiff_t(spoilt), data.begin() + std::ptrdiff_t(passed), 'x');
        spoilt = passed;
    } while (more);
    return document;
}

QString sharedCorpus()
{
    const QString shared = qEnvironmentVariable("WERTYK_SHARED_DIR");
    return shared.isEmpty() ? QString() : shared + u"/rtf-corpus"_qs;
}

} // namespace

class TestIncrementalReader : public QObject {
    Q_OBJECT
private slots:
    void sameAsOneRead_data();
    void sameAsOneRead();
    void everyEndOfAFile();
    void neverReadsBack_data();
    void neverReadsBack();
    void endsOnce();
    void corpus();
};

void TestIncrementalReader::sameAsOneRead_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("fewest"); // steps at the least: the long run of text is cut too

    for (const int step : {1, 2, 7, 100, 4096})
        QTest::addRow("steps of %d bytes", step) << step << 10;
    QTest::newRow("one step") << (1 << 30) << 1;
    // Asked for nothing, each step still takes a token, and the reading ends.
    QTest::newRow("steps of 0 bytes") << 0 << 10;
}

void TestIncrementalReader::sameAsOneRead()
{
    QFETCH(int, step);
    QFETCH(int, fewest);
    const std::string data = fixture();
    const auto [document, steps] = readInSteps(data, std::size_t(step));
    QVERIFY(document.ended());
    QCOMPARE(document, wholeRead(data));
    QVERIFY2(steps >= fewest, qPrintable(QString::number(steps)));
}

// A damaged file, cut anywhere in its tables or its text, reads in steps as
// it reads whole.
void TestIncrementalReader::everyEndOfAFile()
{
    const std::string data = fixture().substr(0, 1200);
    for (std::size_t end = 6; end <= data.size(); ++end) {
        const std::string_view cut = std::string_view(data).substr(0, end);
        const rtf::Document whole = wholeRead(cut);
        for (const std::size_t step : {1, 5}) {
            if (!(readInSteps(cut, step).first == whole))
                QFAIL(qPrintable(u"cut after %1 bytes, steps of %2"_qs.arg(end).arg(step)));
        }
    }
}

void TestIncrementalReader::neverReadsBack_data()
{
    QTest::addColumn<int>("step");
    for (const int step : {1, 100, 4096})
        QTest::addRow("steps of %d bytes", step) << step;
}

// What lies before the reader's position is never read again: the font
// and colour tables, the style sheet and the list table above all.
void TestIncrementalReader::neverReadsBack()
{
    QFETCH(int, step);
    const std::string data = fixture();
    QCOMPARE(readInStepsSpoiling(data, std::size_t(step)), wholeRead(data));
}

void TestIncrementalReader::endsOnce()
{
    const std::string data = "{\\rtf1 one\\par two}";
    rtf::Document document;
    rtf::IncrementalReader reader(data, document);
    while (reader.readOn(3))
        ;
    const rtf::Document ended = document;
    QVERIFY(!reader.readOn(3));
    QCOMPARE(document.paragraphs().size(), std::size_t(2));
    QCOMPARE(document, ended);
}

void TestIncrementalReader::corpus()
{
    const QString folder = sharedCorpus();
    if (folder.isEmpty() || !QFile::exists(folder))
        QSKIP("the RTF corpus (WERTYK_SHARED_DIR/rtf-corpus) is not on this machine");
    QDirIterator it(folder, {u"*.rtf"_qs}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string data = file.readAll().toStdString();
        if (!rtf::looksLikeRtf(data))
            continue;
        const rtf::Document whole = wholeRead(data);
        for (const std::size_t step : {1, 61}) {
            if (!(readInSteps(data, step).first == whole))
                QFAIL(qPrintable(u"%1 in steps of %2"_qs.arg(file.fileName()).arg(step)));
        }
        if (!(readInStepsSpoiling(data, 61) == whole))
            QFAIL(qPrintable(u"%1 read back what it had gone past"_qs.arg(file.fileName())));
        ++files;
    }
    QVERIFY(files > 0);
}

QTEST_APPLESS_MAIN(TestIncrementalReader)
#include "test_incremental_reader.moc"
