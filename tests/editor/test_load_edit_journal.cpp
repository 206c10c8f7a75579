// Typing, Enter, Backspace and Delete while a file is still loading: each
// shows at once, the loading goes on, and once all is in, the document, its
// caret, its modified flag and its undo history step by step are what the
// same keys leave in the same file loaded whole. Keys that the journal does
// not take still take the rest in first, and memory running out while
// loading empties the document, journal and all.
#include "editor/document_file.h"
#include "editor/document_loader.h"
#include "editor/rich_edit_widget.h"
#include "editor/text_formats.h"
#include "tests/support/loading_file.h"
#include "tests/support/typing.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <new>

namespace {

// Lines of fixed columns: a surrogate pair at 14, a letter and its
// combining mark at 17, about 4 MB in all, enough for several slices.
QByteArray plainBytes()
{
    QByteArray bytes;
    for (int line = 0; bytes.size() < 4'000'000; ++line)
        bytes += QString(u"%1 Zażółć 😀 e\u0301 gęślą\n"_qs).arg(line, 6, 10, QChar(u'0')).toUtf8();
    return bytes;
}

// A paragraph of 20 000 characters, laid out in pieces, above short lines.
QByteArray longParagraphBytes()
{
    QByteArray bytes;
    for (int word = 0; bytes.size() < 20'000; ++word)
        bytes += "słowo" + QByteArray::number(word % 10) + ' ';
    bytes += '\n';
    for (int line = 0; bytes.size() < 2'000'000; ++line)
        bytes += "wiersz " + QByteArray::number(line) + '\n';
    return bytes;
}

// Paragraphs of two alignments and two fonts, each with a bold or an italic
// run, read in parts of a few paragraphs.
QByteArray rtfBytes()
{
    QByteArray bytes =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n";
    for (int paragraph = 0; paragraph < 400; ++paragraph) {
        const QByteArray number = QByteArray::number(paragraph);
        bytes += paragraph % 2 ? "\\pard\\ql\\f1\\fs32\\i Akapit " + number + " kursyw\\'b9\\i0  prosto\\par\n"
                               : "\\pard\\qc\\f0\\fs24\\b Akapit " + number + " grubo\\b0  i zwyk\\'b3y\\par\n";
    }
    return bytes + "}";
}

// Lines with an empty line after each, about 4 MB.
QByteArray blankLinesBytes()
{
    QByteArray bytes;
    for (int line = 0; bytes.size() < 4'000'000; ++line)
        bytes += "wiersz " + QByteArray::number(line) + "\n\n";
    return bytes;
}

// Right-aligned paragraphs, each followed by an empty one that is centred,
// indented and bold.
QByteArray emptyParagraphsRtfBytes()
{
    QByteArray bytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    for (int paragraph = 0; paragraph < 200; ++paragraph)
        bytes += "\\pard\\qr Akapit " + QByteArray::number(paragraph) + "\\par\n\\pard\\qc\\li720\\b\\par\\b0\n";
    return bytes + "}";
}

constexpr std::size_t kRtfPartBytes = 512;

// A place in the document: a column of a paragraph, -1 for its end.
struct Place {
    int line;
    int column;
};

int positionOf(const QTextDocument &document, Place place)
{
    const QTextBlock block = document.findBlockByNumber(place.line);
    return block.position() + (place.column < 0 ? block.length() - 1 : place.column);
}

// The caret placed with the selection from `anchor` to `caret`, then `keys`
// pressed: characters are typed, '\n' is Enter, '\r' Shift+Enter, '\b'
// Backspace and '\x7f' Delete.
struct Step {
    Place anchor;
    Place caret;
    QString keys;
};
using Script = QList<Step>;

void press(QWidget *widget, const QString &keys)
{
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case u'\n': QTest::keyClick(widget, Qt::Key_Return); break;
        case u'\r': QTest::keyClick(widget, Qt::Key_Return, Qt::ShiftModifier); break;
        case u'\b': QTest::keyClick(widget, Qt::Key_Backspace); break;
        case 0x7f: QTest::keyClick(widget, Qt::Key_Delete); break;
        default: typeText(widget, QString(c));
        }
    }
}

void take(RichEditWidget &edit, const Step &step)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(positionOf(*edit.document(), step.anchor));
    cursor.setPosition(positionOf(*edit.document(), step.caret), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    press(&edit, step.keys);
}

// The first paragraphs of `document` with their formats and the formats of
// their runs, and its length: the edits are made among them.
QString describe(const QTextDocument &document)
{
    QString text;
    QDebug out(&text);
    out << document.characterCount() << document.blockCount();
    int number = 0;
    for (QTextBlock block = document.begin(); block.isValid() && number < 40; block = block.next(), ++number) {
        out << "\n¶" << block.blockFormat().properties() << block.charFormat().properties();
        for (auto run = block.begin(); !run.atEnd(); ++run)
            out << run.fragment().text() << run.fragment().charFormat().properties();
    }
    return text;
}

// What differs between the texts, around where they start to differ.
QString textDifference(const QString &got, const QString &wanted)
{
    qsizetype at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at])
        ++at;
    if (at == got.size() && at == wanted.size())
        return QString();
    return u"at %1: \"%2\" against \"%3\""_qs.arg(at).arg(got.mid(at - 20, 60), wanted.mid(at - 20, 60));
}

// What `edit` shows matches what `whole` shows: the document, the caret,
// the modified flag and what undo and redo could do.
void compareEditors(RichEditWidget &edit, RichEditWidget &whole, const char *when)
{
    const QTextDocument &got = *edit.document();
    const QTextDocument &wanted = *whole.document();
    QVERIFY2(!DocumentLoader::isLoading(got), when);
    QCOMPARE(textDifference(got.toPlainText(), wanted.toPlainText()), QString());
    QCOMPARE(describe(got), describe(wanted));
    QVERIFY2(edit.textCursor().position() == whole.textCursor().position(), when);
    QVERIFY2(edit.textCursor().anchor() == whole.textCursor().anchor(), when);
    QCOMPARE(got.isModified(), wanted.isModified());
    QCOMPARE(got.isUndoAvailable(), wanted.isUndoAvailable());
    QCOMPARE(got.isRedoAvailable(), wanted.isRedoAvailable());
}

// A file loading in one editor, and in another loaded whole.
class TwoEditors {
public:
    TwoEditors(const QByteArray &bytes, const QString &name, std::size_t part_bytes)
        : loading(bytes, name, part_bytes), whole(bytes, name, part_bytes)
    {
        DocumentLoader::finish(whole.document());
    }

    // Takes `step` in both; while the file loads, what the caret is in
    // shows the edit at once.
    void take(const Step &step)
    {
        ::take(loading.edit, step);
        ::take(whole.edit, step);
        QCOMPARE(loading.edit.textCursor().position(), whole.edit.textCursor().position());
        QCOMPARE(loading.edit.textCursor().anchor(), whole.edit.textCursor().anchor());
        QCOMPARE(loading.edit.textCursor().block().text(), whole.edit.textCursor().block().text());
    }

    LoadingFile loading;
    LoadingFile whole;
};

// Once all is in, the editors match, and go on matching step by step as
// all is undone, down to the file as read, and redone.
void compareHistories(TwoEditors &editors)
{
    RichEditWidget &edit = editors.loading.edit;
    RichEditWidget &whole = editors.whole.edit;
    compareEditors(edit, whole, "loaded");
    if (QTest::currentTestFailed())
        return;
    int steps = 0;
    while (whole.document()->isUndoAvailable()) {
        edit.undo();
        whole.undo();
        ++steps;
        compareEditors(edit, whole, "undone");
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(steps > 0);
    // All undone, it is the file as read.
    const std::unique_ptr<QTextDocument> file = readDocumentFile(editors.loading.path);
    QCOMPARE(textDifference(edit.document()->toPlainText(), file->toPlainText()), QString());
    QCOMPARE(describe(*edit.document()), describe(*file));
    QVERIFY(!edit.document()->isModified());
    while (whole.document()->isRedoAvailable()) {
        QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(&whole, Qt::Key_Y, Qt::ControlModifier);
        compareEditors(edit, whole, "redone");
        if (QTest::currentTestFailed())
            return;
    }
}

struct Row {
    const char *name;
    QByteArray (*bytes)();
    const char *file;
    std::size_t part_bytes;
    bool slices; // whether the event loop appends a slice between steps
    Script script;
};

const QList<Row> &rows()
{
    static const QList<Row> table = {
        {"typing, then selecting what was typed",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{2, 3}, {2, 3}, u"Ala ma kota"_qs}, {{2, 14}, {2, 3}, QString()}}},
        {"Enter and Shift+Enter",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{3, 5}, {3, 5}, u"\nx\ry"_qs}, {{1, 0}, {1, 0}, u"\n"_qs}}},
        {"Backspace joins paragraphs",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{5, 2}, {5, 2}, u"\b\b\b\b"_qs}, {{8, 0}, {8, 0}, u"\b"_qs}}},
        {"Delete joins paragraphs",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{6, -1}, {6, -1}, u"\x7f\x7f"_qs}, {{7, 2}, {7, 2}, u"\x7f"_qs}}},
        {"a surrogate pair and a grapheme",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{1, 16}, {1, 16}, u"\b"_qs}, {{2, 17}, {2, 17}, u"\x7f"_qs}, {{3, 14}, {3, 14}, u"\x7f"_qs}}},
        {"over selections",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{2, 3}, {4, 10}, u"X"_qs},
          {{6, 8}, {6, 2}, u"\b"_qs},
          {{8, 10}, {7, 3}, u"\x7f"_qs},
          {{9, 0}, {10, 0}, u"\n"_qs}}},
        {"edits in several places",
         plainBytes,
         "a.txt",
         kLoadPartBytes,
         true,
         {{{10, 3}, {10, 3}, u"abc"_qs},
          {{2, 1}, {2, 1}, u"\n"_qs},
          {{11, 4}, {11, 4}, u"\b\bd"_qs},
          {{1, 0}, {1, 0}, u"q"_qs}}},
        {"in a paragraph laid out in pieces",
         longParagraphBytes,
         "long.txt",
         kLoadPartBytes,
         true,
         {{{0, 9000}, {0, 9000}, u"wpisane\b"_qs},
          {{0, 12000}, {0, 12000}, u"\x7f\x7f\n"_qs},
          {{0, 30}, {0, 8010}, u"Z"_qs},
          {{1, 0}, {1, 0}, u"\b"_qs}}},
        {"RTF: typing in runs of two formats",
         rtfBytes,
         "a.rtf",
         kRtfPartBytes,
         false,
         {{{1, 0}, {1, 0}, u"Na początku "_qs}, {{2, 9}, {2, 9}, u"środek"_qs}, {{3, -1}, {3, -1}, u" koniec"_qs}}},
        {"RTF: Enter and joins across paragraph formats",
         rtfBytes,
         "a.rtf",
         kRtfPartBytes,
         false,
         {{{1, 4}, {1, 4}, u"\n"_qs},
          {{3, 0}, {3, 0}, u"\b"_qs},
          {{4, -1}, {4, -1}, u"\x7f"_qs},
          {{0, 0}, {0, 0}, u"\n"_qs}}},
        {"RTF: over selections across formats",
         rtfBytes,
         "a.rtf",
         kRtfPartBytes,
         false,
         {{{1, 3}, {2, 14}, u"X"_qs}, {{4, 0}, {3, 0}, u"\b"_qs}, {{2, 5}, {4, 5}, u"\n"_qs}}},
    };
    return table;
}

} // namespace

class TestLoadEditJournal : public QObject {
    Q_OBJECT
private slots:
    void asIfMadeOnTheWholeFile_data();
    void asIfMadeOnTheWholeFile();
    void madeAgainBeforeAnyUseOfTheWhole_data();
    void madeAgainBeforeAnyUseOfTheWhole();
    void otherEditsTakeTheRestFirst_data();
    void otherEditsTakeTheRestFirst();
    void enterInAnEmptyParagraphIsQtsOwn_data();
    void enterInAnEmptyParagraphIsQtsOwn();
    void editsInAListKeepItOneList();
    void runningOutOfMemoryDropsTheJournal();
};

void TestLoadEditJournal::asIfMadeOnTheWholeFile_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < rows().size(); ++row)
        QTest::newRow(rows()[row].name) << row;
}

void TestLoadEditJournal::asIfMadeOnTheWholeFile()
{
    QFETCH(int, row);
    const Row &r = rows()[row];
    const QByteArray bytes = r.bytes();
    TwoEditors editors(bytes, QString::fromLatin1(r.file), r.part_bytes);
    for (const Step &step : r.script) {
        editors.take(step);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(DocumentLoader::isLoading(editors.loading.document()));
        if (r.slices)
            QCoreApplication::processEvents();
    }
    QVERIFY(editors.loading.document().isModified());
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoader::isLoading(editors.loading.document()), 60'000);
    compareHistories(editors);
}

// However the loading ends, what then uses the document finds the edits in
// it, made again: a save writes them, and Ctrl+Z undoes the last.
void TestLoadEditJournal::madeAgainBeforeAnyUseOfTheWhole_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the event loop") << u"events"_qs;
    QTest::newRow("a save") << u"save"_qs;
    QTest::newRow("Ctrl+Z") << u"undo"_qs;
    QTest::newRow("Ctrl+End") << u"end"_qs;
}

void TestLoadEditJournal::madeAgainBeforeAnyUseOfTheWhole()
{
    QFETCH(QString, how);
    TwoEditors editors(rtfBytes(), u"a.rtf"_qs, kRtfPartBytes);
    const Script script = {{{1, 3}, {1, 3}, u"abc"_qs}, {{2, 2}, {2, 2}, u"\b\n"_qs}};
    for (const Step &step : script)
        editors.take(step);
    RichEditWidget &edit = editors.loading.edit;
    RichEditWidget &whole = editors.whole.edit;
    QVERIFY(DocumentLoader::isLoading(*edit.document()));
    if (how == u"events") {
        QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoader::isLoading(*edit.document()), 60'000);
    } else if (how == u"save") {
        const QString saved = editors.loading.folder.filePath(u"saved.rtf"_qs);
        const QString wanted = editors.loading.folder.filePath(u"wanted.rtf"_qs);
        writeDocumentFile(*edit.document(), saved);
        writeDocumentFile(*whole.document(), wanted);
        QCOMPARE(fileBytes(saved), fileBytes(wanted));
    } else if (how == u"undo") {
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&whole, Qt::Key_Z, Qt::ControlModifier);
    } else {
        // The jump waits for the rest, and then finds the edits in.
        QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&whole, Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoader::isLoading(*edit.document()), 60'000);
    }
    compareEditors(edit, whole, qPrintable(how));
}

// An edit at the end of what is in, in the last paragraph that the loading
// still appends to, or of another kind (a paste here) takes the rest of
// the file in first: at the end, it lands at the file's end.
void TestLoadEditJournal::otherEditsTakeTheRestFirst_data()
{
    QTest::addColumn<int>("back");      // characters before the end of what is in
    QTest::addColumn<QString>("keys");  // as press() takes them; empty for a paste
    QTest::addColumn<QString>("added"); // where the caret was, once all is in

    QTest::newRow("a letter at the end") << 0 << u"x"_qs << u"x"_qs;
    QTest::newRow("Enter at the end") << 0 << u"\n"_qs << u"\n"_qs;
    QTest::newRow("a letter in the last paragraph") << 3 << u"x"_qs << u"x"_qs;
    QTest::newRow("Backspace into the last paragraph") << 0 << u"\b"_qs << QString();
    QTest::newRow("a paste") << 20 << QString() << u"wklejone"_qs;
}

void TestLoadEditJournal::otherEditsTakeTheRestFirst()
{
    QFETCH(int, back);
    QFETCH(QString, keys);
    QFETCH(QString, added);
    LoadingFile f(plainBytes(), u"a.txt"_qs);
    const QString whole = readDocumentFile(f.path)->toPlainText();
    const int at = f.document().characterCount() - 1 - back;
    if (back > 0 && !keys.isEmpty())
        QVERIFY(at > f.document().lastBlock().position());
    QTextCursor caret(&f.document());
    caret.setPosition(at);
    f.edit.setTextCursor(caret);
    if (keys.isEmpty()) {
        QGuiApplication::clipboard()->setText(added);
        QTest::keyClick(&f.edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        press(&f.edit, keys);
    }
    QVERIFY(!DocumentLoader::isLoading(f.document()));
    // The caret at the end of what was in is at the file's end once all is.
    const int in_whole = back == 0 ? int(whole.size()) : at;
    QString wanted = whole;
    if (added.isEmpty())
        wanted.remove(in_whole - 1, 1);
    else
        wanted.insert(in_whole, added);
    QCOMPARE(textDifference(f.document().toPlainText(), wanted), QString());
    QCOMPARE(f.edit.textCursor().position(), added.isEmpty() ? in_whole - 1 : in_whole + added.size());
    f.edit.undo();
    QCOMPARE(textDifference(f.document().toPlainText(), whole), QString());
}

// Qt's control makes Enter in an empty paragraph a reset of its formats,
// inserting no paragraph when that changes them: the journal leaves it to
// Qt's control, after the rest of the file, with what it journaled before.
void TestLoadEditJournal::enterInAnEmptyParagraphIsQtsOwn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("part_bytes");
    QTest::newRow("plain text") << blankLinesBytes() << u"a.txt"_qs << int(kLoadPartBytes);
    QTest::newRow("RTF, an empty paragraph of its own format")
        << emptyParagraphsRtfBytes() << u"a.rtf"_qs << int(kRtfPartBytes);
}

void TestLoadEditJournal::enterInAnEmptyParagraphIsQtsOwn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, file);
    QFETCH(int, part_bytes);
    TwoEditors editors(bytes, file, std::size_t(part_bytes));
    editors.take({{2, 3}, {2, 3}, u"x"_qs});
    QVERIFY(DocumentLoader::isLoading(editors.loading.document()));
    editors.take({{3, 0}, {3, 0}, u"\nab"_qs});
    QVERIFY(!DocumentLoader::isLoading(editors.loading.document()));
    compareHistories(editors);
}

// A list's paragraphs share the list itself, which their formats hold:
// edits in it leave them one list, numbered as one, as on the whole file.
void TestLoadEditJournal::editsInAListKeepItOneList()
{
    QByteArray bytes =
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    for (const char *item : {"jeden", "dwa", "trzy"})
        bytes += "\\pard\\ls1{\\listtext\\f0 1.\\tab}\\f0 " + QByteArray(item) + "\\par";
    for (int paragraph = 0; paragraph < 400; ++paragraph)
        bytes += "\\pard akapit " + QByteArray::number(paragraph) + "\\par";
    TwoEditors editors(bytes + "}", u"a.rtf"_qs, kRtfPartBytes);
    const auto oneList = [](const QTextDocument &document, int items) {
        const auto listOf = [](const QTextBlock &block) { return text_formats::fromQt(block.blockFormat()).list; };
        const QTextBlock first = document.firstBlock();
        QTextBlock block = first;
        for (int item = 0; item < items; ++item, block = block.next()) {
            if (!listOf(block) || listOf(block) != listOf(first))
                return false;
        }
        return !listOf(block);
    };
    QVERIFY(oneList(editors.loading.document(), 3));
    const Script script = {{{1, 1}, {1, 1}, u"x"_qs},
                           {{0, -1}, {0, -1}, u"\n"_qs},
                           {{3, 0}, {3, 0}, u"\b"_qs},
                           {{2, 2}, {2, 2}, u"\n"_qs}};
    for (const Step &step : script)
        editors.take(step);
    QVERIFY(DocumentLoader::isLoading(editors.loading.document()));
    DocumentLoader::finish(editors.loading.document());
    compareEditors(editors.loading.edit, editors.whole.edit, "loaded");
    QVERIFY(oneList(editors.loading.document(), 4));
    while (editors.loading.document().isUndoAvailable())
        editors.loading.edit.undo();
    QVERIFY(oneList(editors.loading.document(), 3));
}

// The document emptied holds none of the edits, nothing is left to undo,
// and it is marked failed and modified, as the user edited it.
void TestLoadEditJournal::runningOutOfMemoryDropsTheJournal()
{
    RichEditWidget edit;
    auto *shown = new QTextDocument(&edit);
    QTextDocument &document = *shown;
    DocumentLoader::start(document, std::make_unique<FailingSource>(document));
    edit.showDocument(shown);
    edit.show();
    QCOMPARE(document.toPlainText(), u"akapit\n"_qs);
    press(&edit, u"ab\n\x7f"_qs);
    QVERIFY(DocumentLoader::isLoading(document));
    QCOMPARE(document.toPlainText(), u"ab\nkapit\n"_qs);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, DocumentLoader::finish(document));
    QVERIFY(DocumentLoader::failed(document));
    QVERIFY(document.isEmpty());
    QVERIFY(document.isModified());
    QVERIFY(!document.isUndoAvailable());
    QCOMPARE(edit.textCursor().position(), 0);
    // Editing goes on as in any document.
    press(&edit, u"cd"_qs);
    QCOMPARE(document.toPlainText(), u"cd"_qs);
    edit.undo();
    QVERIFY(document.isEmpty());
}

QTEST_MAIN(TestLoadEditJournal)
#include "test_load_edit_journal.moc"
