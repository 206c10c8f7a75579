// A file opened for the editor: its first part shown at once and the rest
// appended from the event loop, with every byte of the file in the document
// however the loading ends (the event loop, a save, a key that edits),
// nothing of it in the undo history, keys that only move leaving it to go
// on, a jump to the end waiting for the end, and a caret revealed at the end
// staying in view as the layout learns the heights there.
#include "editor/document_file.h"
#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"
#include "editor/plain_text_reader.h"
#include "editor/rich_edit_widget.h"
#include "tests/support/files.h"
#include "tests/support/loading_file.h"

#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <new>

namespace {

// About 1.5 MB of UTF-8 text, many parts (more than a slice of the event
// loop takes), with a two-byte sequence and a CR LF each split where one
// part ends and the next begins, a NUL and a lone CR on the way, and a byte
// that is not UTF-8 far enough on for the text to be read as UTF-8 all the
// same (plain_text_reader.h).
QByteArray severalParts()
{
    QByteArray bytes;
    for (int line = 0; bytes.size() < 1'500'000; ++line)
        bytes += "wiersz " + QByteArray::number(line) + (line % 5 ? "\n" : "\r\n");
    bytes.replace(65535, 2, "\xC5\xBC");
    bytes.replace(131071, 2, "\r\n");
    bytes.replace(200'000, 2, QByteArray("\0\r", 2));
    bytes.replace(1'300'000, 1, "\x9C");
    return bytes;
}

// The text as the reader makes it of all the bytes in one call.
const QString &wholeText()
{
    static const QString text = [] {
        QTextDocument document;
        readPlainText(severalParts().toStdString(), document);
        return document.toPlainText();
    }();
    return text;
}

void waitForText(const QTextDocument &document)
{
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoader::isLoading(document), 60'000);
}

// About 1.5 MB of plain text loading in the editor.
class Fixture : public LoadingFile {
public:
    Fixture() : LoadingFile(severalParts(), u"text.txt"_qs) { }
};

} // namespace

class TestDocumentLoader : public QObject {
    Q_OBJECT
private slots:
    void firstPartAtOnce();
    void wholeTextHoweverItEnds_data();
    void wholeTextHoweverItEnds();
    void keysThatMoveLeaveItLoading();
    void jumpToTheEndWaitsForTheRest_data();
    void jumpToTheEndWaitsForTheRest();
    void aClickDropsTheJump();
    void revealedEndStaysInView_data();
    void revealedEndStaysInView();
    void anotherDocumentStopsTheLoading();
    void runningOutOfMemoryLeavesItEmpty();
};

void TestDocumentLoader::firstPartAtOnce()
{
    Fixture f;
    QVERIFY(DocumentLoader::isLoading(f.document()));
    const QString shown = f.document().toPlainText();
    QVERIFY(!shown.isEmpty());
    QVERIFY(wholeText().startsWith(shown));
    QVERIFY(shown.size() < wholeText().size());
    QVERIFY(wholeText().contains(u"ż"_qs));
    QVERIFY(wholeText().contains(u"ś"_qs)); // the byte that is not UTF-8
    // What the reader does without a loader is what the loader ends with.
    QCOMPARE(readDocumentFile(f.path)->toPlainText(), wholeText());
}

void TestDocumentLoader::wholeTextHoweverItEnds_data() { addLoadingEnds(); }

void TestDocumentLoader::wholeTextHoweverItEnds()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    Fixture f;
    const QString whole = wholeText();
    const QString saved = f.folder.filePath(u"saved.rtf"_qs);
    endLoading(how, f.edit, saved);
    if (QTest::currentTestFailed())
        return;
    if (how == u"save")
        QCOMPARE(readDocumentFile(saved)->toPlainText(), whole);
    QVERIFY(!DocumentLoader::isLoading(f.document()));
    QCOMPARE(f.document().toPlainText(), typed + whole);
    // Loading is no edit: nothing to undo but what was typed after it.
    QVERIFY(f.document().isUndoAvailable() == !typed.isEmpty());
    f.document().undo();
    QCOMPARE(f.document().toPlainText(), whole);
}

void TestDocumentLoader::keysThatMoveLeaveItLoading()
{
    Fixture f;
    QTest::keyClick(&f.edit, Qt::Key_Home, Qt::ControlModifier);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right})
        QTest::keyClick(&f.edit, key, Qt::ShiftModifier);
    QTest::keyClick(&f.edit, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    // Tab and Shift+Tab move only the focus.
    QTest::keyClick(&f.edit, Qt::Key_Tab);
    QTest::keyClick(&f.edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(DocumentLoader::isLoading(f.document()));
    QVERIFY(f.edit.textCursor().hasSelection());
}

// Ctrl+End while the rest is still coming leaves the loading to go on and
// jumps once all is in; a key pressed after it acts at the end.
void TestDocumentLoader::jumpToTheEndWaitsForTheRest_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("typed"); // after the jump, before the loading ends

    QTest::newRow("Ctrl+End") << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
    QTest::newRow("Ctrl+Shift+End") << (Qt::ControlModifier | Qt::ShiftModifier) << "";
    QTest::newRow("Ctrl+End, then a key") << Qt::KeyboardModifiers(Qt::ControlModifier) << "x";
}

void TestDocumentLoader::jumpToTheEndWaitsForTheRest()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, typed);
    Fixture f;
    QTest::keyClick(&f.edit, Qt::Key_End, modifiers);
    QTest::keyClick(&f.edit, Qt::Key_End, modifiers);
    QVERIFY(DocumentLoader::isLoading(f.document()));
    QCOMPARE(f.edit.textCursor().position(), 0);
    if (typed.isEmpty())
        waitForText(f.document());
    else
        QTest::keyClicks(&f.edit, typed);
    QCOMPARE(f.document().toPlainText(), wholeText() + typed);
    QCOMPARE(f.edit.textCursor().position(), f.document().characterCount() - 1);
    QCOMPARE(f.edit.textCursor().anchor(), modifiers & Qt::ShiftModifier ? 0 : f.edit.textCursor().position());
}

// A click after Ctrl+End is the user's last word: the caret stays where it
// went once all is in.
void TestDocumentLoader::aClickDropsTheJump()
{
    Fixture f;
    QTest::keyClick(&f.edit, Qt::Key_End, Qt::ControlModifier);
    QTest::mouseClick(f.edit.viewport(), Qt::LeftButton, {}, QPoint(200, 5));
    const int clicked = f.edit.textCursor().position();
    waitForText(f.document());
    QCOMPARE(f.edit.textCursor().position(), clicked);
    QVERIFY(clicked < 100);
}

namespace {

// One long paragraph of plain text, or short RTF paragraphs in a large
// font, both ending in "KONIEC": in letters wider than the default font's
// average, which estimates the heights of what is not laid out yet, so that
// laying it out makes it taller.
QByteArray longParagraph(int bytes)
{
    QByteArray text;
    while (text.size() < bytes)
        text += "WM\xC5\xBB\xC3\x93\xC5\x81 MWW\xC4\x98 ";
    return text + "KONIEC";
}

QByteArray tallParagraphs(int bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\n";
    for (int i = 0; rtf.size() < bytes; ++i)
        rtf += "\\pard\\f0\\fs40 Akapit " + QByteArray::number(i) + " {\\b pogrubiony} i {\\i pochylony}\\par\n";
    return rtf + "\\pard\\fs40 KONIEC\\par}";
}

} // namespace

void TestDocumentLoader::revealedEndStaysInView_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("piece_length");
    QTest::addColumn<int>("part_bytes");
    QTest::addColumn<bool>("find"); // the match selected, else Ctrl+End while loading

    const QByteArray text = longParagraph(300'000);
    const QByteArray rtf = tallParagraphs(300'000);
    QTest::newRow("a long paragraph, Ctrl+End") << text << u"a.txt"_qs << 256 << 16'384 << false;
    QTest::newRow("a long paragraph, a match") << text << u"a.txt"_qs << 256 << 16'384 << true;
    QTest::newRow("tall paragraphs, Ctrl+End") << rtf << u"a.rtf"_qs << 256 << 16'384 << false;
    QTest::newRow("tall paragraphs, a match") << rtf << u"a.rtf"_qs << 256 << 16'384 << true;
}

// The view is placed on the caret by heights that drawing the view then
// makes exact; the caret is still in view once it has been drawn.
void TestDocumentLoader::revealedEndStaysInView()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, piece_length);
    QFETCH(int, part_bytes);
    QFETCH(bool, find);
    const int usual = ParagraphPieces::pieceLength();
    ParagraphPieces::setPieceLength(piece_length);
    const auto restore = qScopeGuard([usual] { ParagraphPieces::setPieceLength(usual); });
    LoadingFile f(bytes, name, std::size_t(part_bytes));
    QVERIFY(DocumentLoader::isLoading(f.document()));
    if (find) {
        DocumentLoader::finish(f.document());
        QTextCursor match(&f.document());
        match.setPosition(f.document().characterCount() - 7);
        match.setPosition(f.document().characterCount() - 1, QTextCursor::KeepAnchor);
        f.edit.setTextCursor(match);
        f.edit.ensureCursorVisible();
    } else {
        QTest::keyClick(&f.edit, Qt::Key_End, Qt::ControlModifier);
        waitForText(f.document());
    }
    QCOMPARE(f.edit.textCursor().position(), f.document().characterCount() - 1);
    // Drawn, and what lies around the view laid out.
    auto &layout = *qobject_cast<EditorLayout *>(f.document().documentLayout());
    f.edit.viewport()->repaint();
    QTRY_VERIFY(!layout.hasBackgroundWork());
    const QScrollBar &bar = *f.edit.verticalScrollBar();
    const QRectF caret = layout.caretRect(f.edit.textCursor().position()).translated(0, -bar.value());
    QVERIFY2(QRectF(f.edit.viewport()->rect()).contains(caret),
             qPrintable(u"caret at %1 in a view %2 high"_qs.arg(caret.top()).arg(f.edit.viewport()->height())));
}

// Opening another file while one is loading drops the first document, and
// its loading with it.
void TestDocumentLoader::anotherDocumentStopsTheLoading()
{
    Fixture f;
    QPointer<QTextDocument> first = &f.document();
    auto second = openDocumentFile(f.path);
    second->setParent(&f.edit);
    f.edit.showDocument(second.release());
    QTRY_VERIFY(first.isNull());
    waitForText(f.document());
    QCOMPARE(f.document().toPlainText(), wholeText());
}

// No part of the file is taken for all of it, and the document goes on
// telling of its edits: nothing of the loading is left half open.
void TestDocumentLoader::runningOutOfMemoryLeavesItEmpty()
{
    RichEditWidget edit;
    auto *shown = new QTextDocument(&edit);
    QTextDocument &document = *shown;
    DocumentLoader::start(document, std::make_unique<FailingSource>(document));
    edit.showDocument(shown);
    QVERIFY(DocumentLoader::isLoading(document));
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, DocumentLoader::finish(document));
    QVERIFY(!DocumentLoader::isLoading(document));
    QVERIFY(document.isEmpty());
    QVERIFY(!document.isModified()); // as loading leaves it
    QSignalSpy changes(&document, &QTextDocument::contentsChange);
    QTextCursor(&document).insertText(u"x"_qs);
    QCOMPARE(changes.count(), 1);
}

QTEST_MAIN(TestDocumentLoader)
#include "test_document_loader.moc"
