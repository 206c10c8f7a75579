// A read-only editor keeps its text in a paragraph laid out in pieces, where
// the editor holds the caret and makes edits itself: no key, clipboard
// command, drop, input method text, undo or redo changes it, each of which
// does change the same editor when it is editable. Moves, selecting and
// copying work there all the same.
#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"
#include "editor/rich_edit_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace {

// Runs a table of named edits, each on two freshly built editors: the editable one must change and
// the read-only one must keep both its text and its undo and redo steps. A second test drives
// caret moves, selecting, clicks and copying in a read-only editor and compares exact offsets.
// Both build the same fixture, whose offsets count from the start of the long paragraph. The piece
// length is global to the process, so it is set once before the first editor exists; the clipboard
// is shared too, so each fixture fills it anew.
constexpr int kPiece = 64;

// The words run wyraz0 to wyraz12 and start over, each with a trailing space. The first ten take 7
// characters each, so wyraz2 starts at 14 and wyraz3 at 21; the offsets in the tests rest on this.
QString words(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += u"wyraz%1 "_qs.arg(i % 13);
    return text;
}

// An editor showing a long paragraph between two short ones, with a word
// selected in the long one, the second of two edits there undone (so that
// undo and redo both have a step to take) and text on the clipboard.
struct LongParagraphEditor {
    RichEditWidget editor;
    int start = 0; // of the long paragraph

    explicit LongParagraphEditor(bool read_only)
    {
        editor.resize(320, 200);
        editor.show();
        editor.setFocus();
        editor.setPlainText(u"krótki\n"_qs + words(200) + u"\nkoniec"_qs);
        start = editor.document()->findBlockByNumber(1).position();
        // The two places lie apart because Qt merges adjoining typed characters into one undo
        // step, and undoing that would leave nothing more to undo.
        for (const int at : {start + 100, start + 150}) {
            select(at, at);
            QTest::keyClicks(&editor, u"x"_qs);
        }
        editor.undo();
        // Covers wyraz2 without its trailing space. It comes after the typing, which would have
        // replaced the selection.
        select(start + 14, start + 20);
        QGuiApplication::clipboard()->setText(u"wklejone"_qs);
        // Comes last, since the typing and the undo above need an editable editor.
        editor.setReadOnly(read_only);
    }
    // Equal arguments give a bare caret with nothing selected.
    void select(int anchor, int position)
    {
        QTextCursor cursor(editor.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    // Where the caret at `position` is drawn in the viewport.
    QPoint pointAt(int position) const
    {
        // The layout answers in document coordinates, so the scroll offsets are taken off: a caret
        // centred at y = 100 in a view scrolled by 30 is at y = 70 in the viewport.
        const auto &layout = *qobject_cast<EditorLayout *>(editor.document()->documentLayout());
        const QPointF scrolled(editor.horizontalScrollBar()->value(), editor.verticalScrollBar()->value());
        return (layout.caretRect(position).center() - scrolled).toPoint();
    }
};

void press(RichEditWidget &editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&editor, key, modifiers);
}

void commitText(RichEditWidget &editor)
{
    QInputMethodEvent commit;
    commit.setCommitString(u"żó"_qs);
    QCoreApplication::sendEvent(&editor, &commit);
}

// Drags text from elsewhere onto the long paragraph and drops it there.
void dropText(LongParagraphEditor &f)
{
    QMimeData dragged;
    dragged.setText(u"upuszczone"_qs);
    const QPoint at = f.pointAt(f.start + 40);
    QWidget *viewport = f.editor.viewport();
    // Qt passes moves and drops on to the widget that accepted the enter event, so this one has to
    // be sent first for the drop to arrive.
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

} // namespace

class TestReadOnlyPieces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ParagraphPieces::setPieceLength(kPiece); }
    void editsLeaveReadOnlyTextAlone();
    void readOnlyStillMovesSelectsAndCopies();
};

void TestReadOnlyPieces::editsLeaveReadOnlyTextAlone()
{
    // A new row must change the text from the fixture's starting state, with wyraz2 selected, or
    // the editable half of the test fails. The name is what a failure prints.
    const std::pair<const char *, std::function<void(LongParagraphEditor &)>> edits[] = {
        {"typed text", [](LongParagraphEditor &f) { QTest::keyClicks(&f.editor, u"x"_qs); }},
        {"Enter", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_Return); }},
        {"Shift+Enter", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_Return, Qt::ShiftModifier); }},
        {"Backspace", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_Backspace); }},
        {"Backspace joining to the long paragraph above",
         [](LongParagraphEditor &f) {
             // The start of the last paragraph, where Backspace would merge it into the long one.
             const int below = f.editor.document()->findBlockByNumber(2).position();
             f.select(below, below);
             press(f.editor, Qt::Key_Backspace);
         }},
        {"Delete", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_Delete); }},
        {"Delete with nothing selected",
         [](LongParagraphEditor &f) {
             // Offset 30 is inside wyraz4, which starts at 28, so there is text to delete on
             // either side of the caret.
             f.select(f.start + 30, f.start + 30);
             press(f.editor, Qt::Key_Delete);
         }},
        {"Ctrl+Delete",
         [](LongParagraphEditor &f) {
             f.select(f.start + 30, f.start + 30);
             press(f.editor, Qt::Key_Delete, Qt::ControlModifier);
         }},
        {"Ctrl+Backspace",
         [](LongParagraphEditor &f) {
             f.select(f.start + 30, f.start + 30);
             press(f.editor, Qt::Key_Backspace, Qt::ControlModifier);
         }},
        {"cut by key", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_X, Qt::ControlModifier); }},
        {"cut", [](LongParagraphEditor &f) { f.editor.cut(); }},
        {"paste by key", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_V, Qt::ControlModifier); }},
        {"paste", [](LongParagraphEditor &f) { f.editor.paste(); }},
        {"drop", dropText},
        {"input method text", [](LongParagraphEditor &f) { commitText(f.editor); }},
        {"undo by key", [](LongParagraphEditor &f) { press(f.editor, Qt::Key_Z, Qt::ControlModifier); }},
        {"undo", [](LongParagraphEditor &f) { f.editor.undo(); }},
        {"redo by key",
         [](LongParagraphEditor &f) { press(f.editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"redo", [](LongParagraphEditor &f) { f.editor.redo(); }},
    };
    for (const auto &[what, edit] : edits) {
        LongParagraphEditor editable(false);
        // Makes sure that the paragraph really is laid out in pieces; otherwise the edits would
        // test the ordinary path.
        QVERIFY(ParagraphPieces::needed(editable.editor.document()->findBlockByNumber(1)));
        const QString text = editable.editor.toPlainText();
        edit(editable);
        // Without this, an edit that does nothing anywhere would pass the read-only check below.
        QVERIFY2(editable.editor.toPlainText() != text, what);

        // Built only after the editable run, so that a cut there does not leave its word on the
        // clipboard for this one.
        LongParagraphEditor read_only(true);
        edit(read_only);
        QVERIFY2(read_only.editor.toPlainText() == text, what);
        // Equal text alone could hide a changed history: a new edit would discard the redo step,
        // and an undo would use up the only undo step.
        QVERIFY2(read_only.editor.document()->isUndoAvailable() && read_only.editor.document()->isRedoAvailable(),
                 what);
    }
}

void TestReadOnlyPieces::readOnlyStillMovesSelectsAndCopies()
{
    LongParagraphEditor f(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    const auto selection = [&f] {
        const QTextCursor cursor = f.editor.textCursor();
        return std::pair(cursor.anchor() - f.start, cursor.position() - f.start);
    };
    using Selection = std::pair<int, int>;

    press(f.editor, Qt::Key_Right);
    QCOMPARE(selection(), Selection(20, 20)); // the selection's end
    press(f.editor, Qt::Key_Right);
    QCOMPARE(selection(), Selection(21, 21));
    press(f.editor, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(selection(), Selection(21, 28)); // to the start of the next word
    press(f.editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), f.editor.textCursor().selectedText());
    // The literal also rules out the fixture's own clipboard text. From 21 to 28 is wyraz3 with
    // its space.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"wyraz3 "_qs);

    QTest::mouseClick(f.editor.viewport(), Qt::LeftButton, {}, f.pointAt(f.start + 50));
    QCOMPARE(selection(), Selection(50, 50));
    // The point is worked out after the first click, so any scrolling that click caused is
    // counted. Shift keeps the anchor at 50.
    QTest::mouseClick(f.editor.viewport(), Qt::LeftButton, Qt::ShiftModifier, f.pointAt(f.start + 60));
    QCOMPARE(selection(), Selection(50, 60));
    f.editor.selectAll();
    f.editor.copy();
    // Compared with the plain text and not selectedText(), which separates paragraphs with U+2029
    // where plain text has newlines.
    QCOMPARE(QGuiApplication::clipboard()->text(), f.editor.toPlainText());
}

QTEST_MAIN(TestReadOnlyPieces)
#include "test_read_only_pieces.moc"
