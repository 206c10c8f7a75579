// An RTF file opened for the editor: its first part shown at once and the
// rest appended from the event loop, ending as the same document, formats,
// lists and colours included, that one whole read builds; nothing of it in
// the undo history, the modified flag left as it was, and no loading left
// behind when another file takes the editor or the editor goes.
#include "editor/document_builder.h"
#include "editor/document_file.h"
#include "editor/document_loader.h"
#include "editor/rich_edit_widget.h"
#include "editor/text_formats.h"
#include "file_failure.h"
#include "rtf/list_format.h"
#include "rtf/reader.h"
#include "tests/support/files.h"
#include "tests/support/loading_file.h"

#include <QDirIterator>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <new>

namespace {

// Parts small enough that a file of a few kilobytes takes many of them,
// cut everywhere: in the tables, in escapes and inside runs of text.
constexpr std::size_t kSmallPart = 64;

// Fonts, colours, a style, a list and its labels, a table, a field and
// text in several code pages, then `paragraphs` in changing formats for
// many parts.
QByteArray formattedRtf(int paragraphs = 400)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0"
                     "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset238 Times New Roman CE;}"
                     "{\\f2\\fnil\\fcharset2 Symbol;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                     "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 Heading 1;}}"
                     "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\leveltext\\'01\\u8226 ?;"
                     "\\levelnumbers;\\f2\\fi-360\\li720}\\listid7}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
                     "\\pard\\s1\\qc\\b\\fs32 Tytu\\'b3\\par"
                     "{\\listtext\\f2\\'b7\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 pierwszy\\par"
                     "\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row"
                     "\\pard{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\line koniec\\par";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "\\pard\\li" + QByteArray::number(i % 7 * 100) + "\\f1\\cf" + QByteArray::number(i % 3) + " Akapit "
               + QByteArray::number(i) + " za\\'bf\\'f3\\'b3\\'e6 {\\i g\\'ea\\'9cl\\'b9} \\uc1\\u8364? ja\\'9f\\par";
    return rtf + "}";
}

// A block as the editor draws it: its formats and its text in runs of one
// character format (Qt may keep one run in several fragments). Its list is
// compared by what the list holds: each read makes lists of its own.
struct Block {
    QTextBlockFormat format; // without the list
    rtf::ListRef list;
    QTextCharFormat char_format;
    QList<std::pair<QString, QTextCharFormat>> runs;

    friend bool operator==(const Block &, const Block &) = default;
};

QList<Block> blocksOf(const QTextDocument &document)
{
    QList<Block> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Block &b = blocks.emplaceBack(
            Block{block.blockFormat(), text_formats::fromQt(block.blockFormat()).list, block.charFormat(), {}});
        b.format.clearProperty(text_formats::kListProperty);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!b.runs.isEmpty() && b.runs.back().second == fragment.charFormat())
                b.runs.back().first += fragment.text();
            else
                b.runs.append({fragment.text(), fragment.charFormat()});
        }
    }
    return blocks;
}

// The document that one read of all the bytes builds.
QList<Block> wholeRead(const QByteArray &bytes)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    {
        DocumentBuilder builder(document);
        rtf::read(bytes.toStdString(), builder);
    }
    return blocksOf(document);
}

// The first block where the two differ, or -1.
qsizetype firstDifference(const QList<Block> &a, const QList<Block> &b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (!(a[i] == b[i]))
            return i;
    }
    return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

// A content that runs out of memory at once.
class OutOfMemory final : public DocumentLoader::Source {
public:
    bool appendNext() override { throw std::bad_alloc(); }
};

void waitForText(const QTextDocument &document)
{
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoader::isLoading(document), 60'000);
}

// An editor showing an RTF file just opened in small parts.
class Fixture : public LoadingFile {
public:
    explicit Fixture(const QByteArray &rtf = formattedRtf()) : LoadingFile(rtf, u"plik.rtf"_qs, kSmallPart) { }
};

} // namespace

class TestRtfLoading : public QObject {
    Q_OBJECT
private slots:
    void firstPartAtOnce();
    void viewFollowsTheText();
    void sameDocumentHoweverItEnds_data();
    void sameDocumentHoweverItEnds();
    void damagedFile_data();
    void damagedFile();
    void modifiedFlagKept();
    void anotherFileMidLoad();
    void failedLoadKeepsItsFile();
    void destroyedMidLoad_data();
    void destroyedMidLoad();
    void corpus();
};

void TestRtfLoading::firstPartAtOnce()
{
    Fixture f;
    QVERIFY(DocumentLoader::isLoading(f.document()));
    const QString shown = f.document().toPlainText();
    const QString whole = readDocumentFile(f.path)->toPlainText();
    QVERIFY(shown.size() >= int(kSmallPart));
    QVERIFY(shown.size() < whole.size() / 2);
    QVERIFY(whole.startsWith(shown));
    // The title's format is in before the rest.
    QCOMPARE(f.document().begin().blockFormat().alignment(), Qt::AlignHCenter);
}

// Each slice ends its edit of the document, so that the view is told of
// each part as it comes, and not only once all is in.
void TestRtfLoading::viewFollowsTheText()
{
    Fixture f(formattedRtf(20'000));
    int told = 0;
    QObject::connect(&f.document(), &QTextDocument::contentsChange, &f.edit, [&](int, int, int added) {
        if (DocumentLoader::isLoading(f.document()) && added > 0)
            ++told;
    });
    QTRY_VERIFY(told > 1);
}

void TestRtfLoading::sameDocumentHoweverItEnds_data() { addLoadingEnds(); }

void TestRtfLoading::sameDocumentHoweverItEnds()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    Fixture f;
    const QString saved = f.folder.filePath(u"zapisany.rtf"_qs);
    endLoading(how, f.edit, saved);
    if (QTest::currentTestFailed())
        return;
    if (how == u"save")
        QCOMPARE(firstDifference(blocksOf(*readDocumentFile(saved)), blocksOf(f.document())), -1);
    QVERIFY(!DocumentLoader::isLoading(f.document()));
    QVERIFY(f.document().isUndoAvailable() == !typed.isEmpty());
    QVERIFY(f.document().isModified() == !typed.isEmpty());
    if (!typed.isEmpty())
        f.document().undo();
    QCOMPARE(firstDifference(blocksOf(f.document()), wholeRead(f.bytes)), -1);
}

// Whatever the reader makes of a damaged file, it makes of it in parts too,
// and nothing fails late.
void TestRtfLoading::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray rtf = formattedRtf();
    QTest::newRow("cut in a hex escape") << rtf.left(rtf.indexOf("\\'bf", 2000) + 3);
    QTest::newRow("cut in the list table") << rtf.left(rtf.indexOf("\\levelnumbers") + 4);
    QTest::newRow("unbalanced braces") << QByteArray(rtf).replace("{\\i ", "{{{\\i ").replace("\\par}", "}}}}");
    QTest::newRow("junk after the end") << rtf + "}}} \\par trailing {\\b";
    QTest::newRow("a NUL and raw bytes") << QByteArray(rtf).replace("Akapit 3", QByteArray("Ak\0\xff\x80pit 3", 10));
}

void TestRtfLoading::damagedFile()
{
    QFETCH(QByteArray, bytes);
    Fixture f(bytes);
    waitForText(f.document());
    QCOMPARE(firstDifference(blocksOf(f.document()), wholeRead(bytes)), -1);
}

// The flag set while the file loads stays set; left clear, it stays clear.
void TestRtfLoading::modifiedFlagKept()
{
    for (const bool modified : {false, true}) {
        Fixture f;
        f.document().setModified(modified);
        waitForText(f.document());
        QCOMPARE(f.document().isModified(), modified);
        QVERIFY(!f.document().isUndoAvailable());
    }
}

// Opening another file while one is loading drops the first document, and
// its loading with it.
void TestRtfLoading::anotherFileMidLoad()
{
    Fixture f;
    QPointer<QTextDocument> first = &f.document();
    const QString second = f.folder.filePath(u"drugi.rtf"_qs);
    const QByteArray bytes = QByteArray(f.bytes).replace("Akapit", "Inny akapit");
    QVERIFY(writeBytes(second, bytes));
    f.show(openDocumentFile(second, kSmallPart));
    QVERIFY(DocumentLoader::isLoading(f.document()));
    QTRY_VERIFY(first.isNull());
    waitForText(f.document());
    QCOMPARE(firstDifference(blocksOf(f.document()), wholeRead(bytes)), -1);
}

// A document whose loading ran out of memory holds nothing of its file:
// saving it over that file, under any of its names, is refused and leaves
// the file as it was; saving it elsewhere is not.
void TestRtfLoading::failedLoadKeepsItsFile()
{
    Fixture f;
    const QString other_name = f.folder.filePath(u"inna nazwa.rtf"_qs);
    QVERIFY(QFile::link(f.path, other_name));
    DocumentLoader::finish(f.document());
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, DocumentLoader::start(f.document(), std::make_unique<OutOfMemory>()));
    QVERIFY(DocumentLoader::failed(f.document()));
    for (const QString &name : {f.path, other_name})
        QCOMPARE(fileFailure([&] { writeDocumentFile(f.document(), name); }),
                 u"Load "_qs + name + u": Cannot allocate memory"_qs);
    QCOMPARE(fileBytes(f.path), f.bytes);
    const QString elsewhere = f.folder.filePath(u"kopia.rtf"_qs);
    QCOMPARE(fileFailure([&] { writeDocumentFile(f.document(), elsewhere); }), u"no failure"_qs);
}

void TestRtfLoading::destroyedMidLoad_data()
{
    QTest::addColumn<bool>("shown"); // the editor that shows it goes, and the document with it
    QTest::newRow("the document") << false;
    QTest::newRow("the editor") << true;
}

// Nothing is left to append to a document that is gone (the sanitizers'
// build would see it), and the event loop goes on.
void TestRtfLoading::destroyedMidLoad()
{
    QFETCH(bool, shown);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"plik.rtf"_qs);
    QVERIFY(writeBytes(path, formattedRtf(20'000))); // more than a slice takes
    std::unique_ptr<QTextDocument> document = openDocumentFile(path, kSmallPart);
    QPointer<QTextDocument> loading = document.get();
    auto edit = std::make_unique<RichEditWidget>();
    if (shown) {
        edit->show();
        document->setParent(edit.get());
        edit->showDocument(document.release());
    }
    QTest::qWait(1);
    QVERIFY(DocumentLoader::isLoading(*loading));
    if (shown)
        edit.reset();
    else
        document.reset();
    QVERIFY(loading.isNull());
    QTest::qWait(50);
}

// Files that other programs wrote come out the same in small parts.
void TestRtfLoading::corpus()
{
    const QString shared = qEnvironmentVariable("WERTYK_SHARED_DIR");
    const QString folder = shared + u"/rtf-corpus"_qs;
    if (shared.isEmpty() || !QFile::exists(folder))
        QSKIP("the RTF corpus (WERTYK_SHARED_DIR/rtf-corpus) is not on this machine");
    QDirIterator it(folder, {u"*.rtf"_qs}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = fileBytes(path);
        if (!rtf::looksLikeRtf(bytes.toStdString()))
            continue;
        const std::unique_ptr<QTextDocument> document = openDocumentFile(path, kSmallPart);
        DocumentLoader::finish(*document);
        const qsizetype difference = firstDifference(blocksOf(*document), wholeRead(bytes));
        if (difference >= 0)
            QFAIL(qPrintable(u"%1: block %2"_qs.arg(path).arg(difference)));
        ++files;
    }
    QVERIFY(files > 0);
}

QTEST_MAIN(TestRtfLoading)
#include "test_rtf_loading.moc"
