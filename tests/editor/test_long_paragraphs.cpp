// Paragraphs longer than a piece are laid out in pieces: at a small piece
// length, every position's caret lies in reading order and a hit test at it
// finds it again, with word wrap on and off, with many format runs, after
// edits inside and across pieces and undoing them, and when a paragraph
// grows past a piece or shrinks below one. In the editor widget the keys
// that move the caret by character, word, line and page, and delete next to
// it, work there without Qt's layout of the whole paragraph, and the caret
// stays in view.
#include "editor/editor_layout.h"
#include "editor/long_paragraph_keys.h"
#include "editor/paragraph_pieces.h"
#include "editor/rich_edit_widget.h"
#include "tests/support/caret_ink.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The editor in a shown window beside another widget that can take the
// focus from it.
struct EditorBesideAnother {
    EditorBesideAnother()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(editor);
        column->addWidget(other);
        window.resize(320, 300);
        window.show();
    }

    QWidget window;
    RichEditWidget *editor = new RichEditWidget; // owned by the window
    QLineEdit *other = new QLineEdit;            // owned by the window
};

constexpr int kPiece = 64;
constexpr qreal kPageWidth = 300;

QString words(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += u"wyraz%1 "_qs.arg((i * 7) % 13);
    return text;
}

// Short paragraphs around one long one of many words; with `runs`, every
// third word bold or larger.
void fill(QTextDocument &document, bool runs)
{
    QTextCursor cursor(&document);
    cursor.insertText(u"Pierwszy akapit.\n"_qs);
    for (int i = 0; i < 300; ++i) {
        QTextCharFormat format;
        if (runs && i % 3 == 0)
            i % 2 ? format.setFontWeight(QFont::Bold) : format.setFontPointSize(15);
        cursor.insertText(u"słowo%1 "_qs.arg(i % 11), format);
    }
    cursor.insertText(u"koniec\u2028po przejściu do nowego wiersza \n"_qs + words(5), QTextCharFormat());
}

struct Setup {
    const char *name;
    QTextOption::WrapMode wrap;
    bool runs;
};

const Setup kSetups[] = {
    {"wrapping", QTextOption::WrapAtWordBoundaryOrAnywhere, false},
    {"wrapping, format runs", QTextOption::WrapAtWordBoundaryOrAnywhere, true},
    {"no wrap", QTextOption::NoWrap, false},
    {"no wrap, format runs", QTextOption::NoWrap, true},
};

struct Document {
    QTextDocument document;
    EditorLayout *layout;

    explicit Document(const Setup &setup)
    {
        layout = new EditorLayout(&document);
        document.setDocumentLayout(layout);
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(setup.wrap);
        document.setDefaultTextOption(option);
        document.setPageSize(QSizeF(kPageWidth, -1));
        fill(document, setup.runs);
    }
};

// Every position of the document: its caret follows the one before in
// reading order, lies within its paragraph, and a hit test at it answers
// the position itself.
void checkPositions(QTextDocument &document, const char *what)
{
    auto &layout = *qobject_cast<EditorLayout *>(document.documentLayout());
    QRectF previous;
    QTextBlock block;
    for (int position = 0; position < document.characterCount(); ++position) {
        const QRectF caret = layout.caretRect(position);
        const QTextBlock now = document.findBlock(position);
        const QRectF paragraph = layout.blockBoundingRect(now);
        const QString where = u"%1: position %2 at %3,%4"_qs.arg(what).arg(position).arg(caret.x()).arg(caret.y());
        QVERIFY2(caret.top() >= paragraph.top() - 0.01 && caret.bottom() <= paragraph.bottom() + 0.01,
                 qPrintable(where + u" outside its paragraph"_qs));
        if (now == block) {
            QVERIFY2(caret.top() > previous.top() || (caret.top() == previous.top() && caret.x() >= previous.x()),
                     qPrintable(where + u" before the caret ahead of it"_qs));
            QVERIFY2(caret.top() == previous.top() || caret.top() >= previous.bottom() - 0.01,
                     qPrintable(where + u" overlaps the line above"_qs));
        }
        const int hit = layout.hitTest(caret.center(), Qt::FuzzyHit);
        // Two positions at one place (a space before a line break) are one.
        QVERIFY2(hit == position || layout.caretRect(hit) == caret, qPrintable(where + u" is hit as %1"_qs.arg(hit)));
        previous = caret;
        block = now;
    }
    QVERIFY(layout.documentSize().height() >= layout.blockBoundingRect(document.lastBlock()).bottom());
}

// Each letter of the long paragraphs takes the width in its line that it
// has in its own format: a piece that took another text's formats, or
// formats shifted by an edit, shows letters in the wrong size.
void checkFormats(QTextDocument &document, const char *what)
{
    auto &layout = *qobject_cast<EditorLayout *>(document.documentLayout());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!ParagraphPieces::needed(block))
            continue;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFontMetricsF metrics(fragment.charFormat().font().resolve(document.defaultFont()));
            for (int i = 0; i < fragment.length(); ++i) {
                const int position = fragment.position() + i;
                const QChar c = document.characterAt(position);
                const QRectF before = layout.caretRect(position);
                const QRectF after = layout.caretRect(position + 1);
                if (!c.isLetter() || before.top() != after.top())
                    continue;
                const qreal width = after.x() - before.x();
                QVERIFY2(
                    qAbs(width - metrics.horizontalAdvance(c)) < 0.75,
                    qPrintable(u"%1: '%2' at %3 is %4 wide, not %5"_qs.arg(what).arg(c).arg(position).arg(width).arg(
                        metrics.horizontalAdvance(c))));
            }
        }
    }
}

void typeKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

} // namespace

class TestLongParagraphs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ParagraphPieces::setPieceLength(kPiece); }
    void positionsRoundTrip();
    void editsKeepPositions();
    void growsIntoAndShrinksOutOfPieces();
    void directionFollowsEdits();
    void keysMoveAndDelete();
    void movesFromASelectionAsQtDoes();
    void breaksAndJoinsInPieces();
    void answersInputMethods();
    void blinksTheCaretItself();
    void caretStaysInView();
    void heldCaretActsAsQtsWould();
    void mouseSelectsInPieces();
    void strayMouseEventsKeepTheSelection();
    void selectAllCopyCutAndUndo();
    void keysLeftToQtGetTheCaret();
    void selectionHiddenWhenUnfocused();
};

void TestLongParagraphs::positionsRoundTrip()
{
    for (const Setup &setup : kSetups) {
        Document doc(setup);
        QVERIFY(ParagraphPieces::needed(doc.document.findBlockByNumber(1)));
        checkPositions(doc.document, setup.name);
        checkFormats(doc.document, setup.name);
        // Every piece is exact now, most without their layouts; positions
        // still hold.
        checkPositions(doc.document, setup.name);
    }
}

void TestLongParagraphs::editsKeepPositions()
{
    const std::vector<std::pair<const char *, std::function<void(QTextCursor &)>>> edits{
        {"typed in the paragraph above", [](QTextCursor &c) { c.setPosition(3), c.insertText(u"xyz"_qs); }},
        {"typed at a piece's start", [](QTextCursor &c) { c.setPosition(17 + kPiece), c.insertText(u"xyz"_qs); }},
        {"a long word typed", [](QTextCursor &c) { c.setPosition(300), c.insertText(QString(500, u'9')); }},
        {"removed across pieces",
         [](QTextCursor &c) {
             c.setPosition(40);
             c.setPosition(40 + 5 * kPiece, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"made bold across pieces",
         [](QTextCursor &c) {
             c.setPosition(30);
             c.setPosition(30 + 3 * kPiece, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         }},
        {"split in two", [](QTextCursor &c) { c.setPosition(700), c.insertBlock(); }},
        {"joined again", [](QTextCursor &c) { c.setPosition(701), c.deletePreviousChar(); }},
        {"removed into the paragraph below",
         [](QTextCursor &c) {
             const QTextBlock below = c.document()->findBlockByNumber(2);
             c.setPosition(below.position() - 3 * kPiece);
             c.setPosition(below.position() + 4, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"all undone",
         [](QTextCursor &c) {
             while (c.document()->isUndoAvailable())
                 c.document()->undo();
         }},
    };
    for (const Setup &setup : kSetups) {
        Document doc(setup);
        QTextCursor cursor(&doc.document);
        for (const auto &[what, edit] : edits) {
            edit(cursor);
            checkPositions(doc.document, qPrintable(u"%1, %2"_qs.arg(setup.name, what)));
            checkFormats(doc.document, qPrintable(u"%1, %2"_qs.arg(setup.name, what)));
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestLongParagraphs::growsIntoAndShrinksOutOfPieces()
{
    Document doc(kSetups[0]);
    QTextCursor cursor(&doc.document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"\n"_qs);
    for (int i = 0; i < kPiece + 10; ++i)
        cursor.insertText(u"a"_qs);
    QVERIFY(ParagraphPieces::needed(cursor.block()));
    checkPositions(doc.document, "grown");
    for (int i = 0; i < 20; ++i)
        cursor.deletePreviousChar();
    QVERIFY(!ParagraphPieces::needed(cursor.block()));
    checkPositions(doc.document, "shrunk");
}

// A move by character without Shift ends a selection at its edge on that
// side, a move by word goes on from the caret: as in Qt's editor.
void TestLongParagraphs::movesFromASelectionAsQtDoes()
{
    RichEditWidget editor;
    QTextEdit qt;
    const QString text = words(200);
    for (QWidget *each : {static_cast<QWidget *>(&editor), static_cast<QWidget *>(&qt)}) {
        each->resize(320, 200);
        each->show();
    }
    editor.setPlainText(text);
    qt.setPlainText(text);
    QVERIFY(ParagraphPieces::needed(editor.document()->firstBlock()));
    const auto select = [](auto &each, int anchor, int position) {
        QTextCursor cursor(each.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        each.setTextCursor(cursor);
    };
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Left, Qt::ControlModifier},
    };
    for (const auto &[key, modifiers] : keys) {
        for (const auto &[anchor, position] :
             {std::pair{2 * kPiece + 12, 2 * kPiece + 17}, {2 * kPiece + 17, 2 * kPiece + 12}}) {
            select(editor, anchor, position);
            select(qt, anchor, position);
            typeKey(&editor, key, modifiers);
            typeKey(&qt, key, modifiers);
            QVERIFY2(!editor.textCursor().hasSelection(), qPrintable(QKeySequence(key | modifiers).toString()));
            QCOMPARE(editor.textCursor().position(), qt.textCursor().position());
        }
    }
}

void TestLongParagraphs::keysMoveAndDelete()
{
    RichEditWidget editor;
    editor.resize(320, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setPlainText(u"krótki\n"_qs + words(200) + u"\nkoniec"_qs);
    const int start = editor.document()->findBlockByNumber(1).position();
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(start + 3);
    editor.setTextCursor(cursor);
    const auto position = [&] { return editor.textCursor().position(); };

    typeKey(&editor, Qt::Key_Right);
    QCOMPARE(position(), start + 4);
    typeKey(&editor, Qt::Key_Left);
    typeKey(&editor, Qt::Key_Left);
    QCOMPARE(position(), start + 2);
    typeKey(&editor, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(position(), start + 7); // after "wyraz0 "
    typeKey(&editor, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(position(), start);

    auto &layout = *qobject_cast<EditorLayout *>(editor.document()->documentLayout());
    const QRectF first_line = layout.caretRect(position());
    typeKey(&editor, Qt::Key_Down);
    const QRectF second_line = layout.caretRect(position());
    QVERIFY(second_line.top() > first_line.top());
    QVERIFY(qAbs(second_line.left() - first_line.left()) < 10);
    typeKey(&editor, Qt::Key_Up);
    QCOMPARE(position(), start);
    typeKey(&editor, Qt::Key_Up);
    QCOMPARE(editor.textCursor().block().blockNumber(), 0);
    typeKey(&editor, Qt::Key_Down);
    QCOMPARE(editor.textCursor().block().blockNumber(), 1);

    typeKey(&editor, Qt::Key_End);
    const int line_end = position();
    QVERIFY2(line_end > start + 10, qPrintable(QString::number(line_end - start)));
    QCOMPARE(layout.caretRect(line_end).top(), layout.caretRect(start).top());
    typeKey(&editor, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(editor.textCursor().selectionStart(), start);
    QCOMPARE(editor.textCursor().selectionEnd(), line_end);

    cursor.setPosition(start);
    editor.setTextCursor(cursor);
    const QString before = editor.document()->findBlockByNumber(1).text();
    typeKey(&editor, Qt::Key_Delete);
    typeKey(&editor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(editor.document()->findBlockByNumber(1).text(), before.mid(7));

    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {},
                       layout.caretRect(start).center().toPoint() + QPoint(3, 0));
    QCOMPARE(editor.textCursor().selectedText(), u"wyraz7"_qs);
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, u"Ab"_qs);
    typeKey(&editor, Qt::Key_Backspace);
    QCOMPARE(position(), start + 1);
    QCOMPARE(editor.document()->findBlockByNumber(1).text(), u"A"_qs + before.mid(7));
    typeKey(&editor, Qt::Key_Backspace);
    typeKey(&editor, Qt::Key_Backspace);
    QCOMPARE(editor.document()->blockCount(), 2); // into the paragraph above
}

// Enter splits a long paragraph of many format runs where the caret is,
// Backspace at the start of the paragraph below joins the two again,
// Shift+Enter breaks the line inside the paragraph, and undo takes back each
// step; every letter keeps its format throughout.
void TestLongParagraphs::breaksAndJoinsInPieces()
{
    RichEditWidget editor;
    editor.resize(320, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTextDocument &document = *editor.document();
    fill(document, true);
    const QTextBlock long_block = document.findBlockByNumber(1);
    const QString text = long_block.text();
    const int start = long_block.position();
    const int split = start + long_block.length() - 11; // the part below is short
    const auto paragraph = [&](int number) { return document.findBlockByNumber(number).text(); };
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(split);
    editor.setTextCursor(cursor);

    typeKey(&editor, Qt::Key_Return);
    QCOMPARE(document.blockCount(), 4);
    QCOMPARE(paragraph(1), text.left(split - start));
    QCOMPARE(paragraph(2), text.mid(split - start));
    QCOMPARE(editor.textCursor().position(), split + 1);
    checkFormats(document, "split");
    typeKey(&editor, Qt::Key_Backspace);
    QCOMPARE(document.blockCount(), 3);
    QCOMPARE(paragraph(1), text);
    QCOMPARE(editor.textCursor().position(), split);
    typeKey(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(paragraph(1), text.left(split - start) + QChar::LineSeparator + text.mid(split - start));
    checkFormats(document, "line broken");

    editor.undo();
    QCOMPARE(paragraph(1), text);
    editor.undo();
    QCOMPARE(paragraph(2), text.mid(split - start));
    checkFormats(document, "join undone");
    editor.undo();
    QCOMPARE(document.blockCount(), 3);
    QCOMPARE(paragraph(1), text);
    checkFormats(document, "all undone");

    // Split where both parts stay long, and at the very start: the part
    // below takes the pieces after the break.
    const int middle = start + int(text.size()) / 2;
    cursor.setPosition(middle);
    editor.setTextCursor(cursor);
    typeKey(&editor, Qt::Key_Return);
    QVERIFY(ParagraphPieces::needed(document.findBlockByNumber(1)));
    QVERIFY(ParagraphPieces::needed(document.findBlockByNumber(2)));
    QCOMPARE(paragraph(2), text.mid(middle - start));
    checkPositions(document, "split in the middle");
    checkFormats(document, "split in the middle");
    cursor.setPosition(start);
    editor.setTextCursor(cursor);
    typeKey(&editor, Qt::Key_Return);
    QCOMPARE(paragraph(1), QString());
    QCOMPARE(paragraph(2), text.left(middle - start));
    checkPositions(document, "split at the start");
    checkFormats(document, "split at the start");
}

// An input method asking about a caret in a long paragraph is told the
// caret's rectangle from the pieces and a window of the text around it, with
// the caret and the anchor placed in that window.
void TestLongParagraphs::answersInputMethods()
{
    RichEditWidget editor;
    editor.resize(320, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QString paragraph = words(400);
    editor.setPlainText(paragraph + u"\nkrótki"_qs);
    auto &layout = *qobject_cast<EditorLayout *>(editor.document()->documentLayout());
    const auto ask = [&](Qt::InputMethodQuery query) {
        QInputMethodQueryEvent event(query);
        QCoreApplication::sendEvent(&editor, &event);
        return event.value(query);
    };
    struct Case {
        const char *what;
        int anchor;
        int position;
    };
    const Case cases[] = {
        {"at the start", 0, 0},
        {"in the middle, selecting back", 1700, 1500},
        {"at the end", int(paragraph.size()), int(paragraph.size())},
    };
    for (const Case &c : cases) {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(c.anchor);
        cursor.setPosition(c.position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        const QString around = ask(Qt::ImSurroundingText).toString();
        const int caret = ask(Qt::ImCursorPosition).toInt();
        const int start = c.position - caret;
        QVERIFY2(around.size() <= 2 * long_paragraph::kWindowReach && start >= 0, c.what);
        QCOMPARE(around, paragraph.mid(start, around.size()));
        QCOMPARE(ask(Qt::ImAnchorPosition).toInt(), std::min<int>(c.anchor - start, around.size()));
        QCOMPARE(ask(Qt::ImTextBeforeCursor).toString() + ask(Qt::ImTextAfterCursor).toString(), around);
        const QPointF scrolled(editor.horizontalScrollBar()->value(), editor.verticalScrollBar()->value());
        QCOMPARE(ask(Qt::ImCursorRectangle).toRectF(), layout.caretRect(c.position).translated(-scrolled));
    }
    // A short paragraph is answered by Qt's own text control.
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(editor.document()->lastBlock().position() + 2);
    editor.setTextCursor(cursor);
    QCOMPARE(ask(Qt::ImSurroundingText).toString(), u"krótki"_qs);
    QCOMPARE(ask(Qt::ImCursorPosition).toInt(), 2);
}

// While the caret is in a long paragraph of the focused editor, the editor
// blinks it itself with the application's blinking off; the application's
// flash time is back once the caret leaves the paragraph or the focus the
// editor.
void TestLongParagraphs::blinksTheCaretItself()
{
    QStyleHints &hints = *QGuiApplication::styleHints();
    const int flash_time = hints.cursorFlashTime();
    QVERIFY(flash_time >= 2);
    EditorBesideAnother f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    RichEditWidget *editor = f.editor;
    QLineEdit *other = f.other;
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    const QString paragraph = words(400);
    editor->setPlainText(paragraph + u"\nkrótki"_qs);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(paragraph.size())); // after a space: nothing else drawn there
    editor->setTextCursor(cursor);
    QCOMPARE(hints.cursorFlashTime(), 0);

    auto &layout = *qobject_cast<EditorLayout *>(editor->document()->documentLayout());
    const QPointF scrolled(editor->horizontalScrollBar()->value(), editor->verticalScrollBar()->value());
    const QRectF caret = layout.caretRect(cursor.position()).translated(-scrolled);
    const auto caretShown = [&] { return caretInked(*editor->viewport(), caret); };
    QTRY_VERIFY(!caretShown());
    QTRY_VERIFY(caretShown());

    cursor.setPosition(editor->document()->lastBlock().position());
    editor->setTextCursor(cursor);
    QCOMPARE(hints.cursorFlashTime(), flash_time);
    cursor.setPosition(5);
    editor->setTextCursor(cursor);
    QCOMPARE(hints.cursorFlashTime(), 0);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(hints.cursorFlashTime(), flash_time);
}

// Moving down line by line and by pages through a long paragraph keeps the
// caret in view, as does typing at its end.
void TestLongParagraphs::caretStaysInView()
{
    RichEditWidget editor;
    editor.resize(320, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setPlainText(words(2000));
    auto &layout = *qobject_cast<EditorLayout *>(editor.document()->documentLayout());
    const auto caretShown = [&] {
        const QRectF caret = layout.caretRect(editor.textCursor().position());
        const QPointF scrolled(editor.horizontalScrollBar()->value(), editor.verticalScrollBar()->value());
        return QRectF(editor.viewport()->rect()).contains(caret.center() - scrolled);
    };
    for (int i = 0; i < 30; ++i) {
        typeKey(&editor, Qt::Key_Down);
        QVERIFY2(caretShown(), qPrintable(u"line %1"_qs.arg(i)));
    }
    int last = editor.textCursor().position();
    for (int i = 0; i < 10; ++i) {
        typeKey(&editor, Qt::Key_PageDown);
        QVERIFY(editor.textCursor().position() > last);
        last = editor.textCursor().position();
        QVERIFY2(caretShown(), qPrintable(u"page %1"_qs.arg(i)));
    }
    typeKey(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, u"na koncu"_qs);
    QCoreApplication::processEvents();
    QVERIFY(caretShown());
    QVERIFY(editor.toPlainText().endsWith(u"na koncu"_qs));
}

// The paragraph's direction is its first strong character's, as Qt finds
// it, through edits before, at and after that character.
void TestLongParagraphs::directionFollowsEdits()
{
    QTextDocument document;
    document.setDocumentLayout(new EditorLayout(&document));
    QTextCursor cursor(&document);
    cursor.insertText(QString(3 * kPiece, u'7'));
    const QTextBlock block = document.firstBlock();
    const std::vector<std::pair<const char *, std::function<void()>>> edits{
        {"digits only", [] {}},
        {"a Hebrew letter in the middle", [&] { cursor.setPosition(kPiece), cursor.insertText(u"\u05D0"_qs); }},
        {"a Latin letter after it", [&] { cursor.setPosition(2 * kPiece), cursor.insertText(u"a"_qs); }},
        {"digits before both", [&] { cursor.setPosition(3), cursor.insertText(u"12"_qs); }},
        {"the Hebrew letter removed",
         [&] {
             cursor.setPosition(kPiece + 2);
             cursor.setPosition(kPiece + 3, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"the Latin letter removed with digits around it",
         [&] {
             cursor.setPosition(2 * kPiece - 5);
             cursor.setPosition(2 * kPiece + 5, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
    };
    for (const auto &[what, edit] : edits) {
        edit();
        document.documentLayout()->blockBoundingRect(block);
        QVERIFY(ParagraphPieces::needed(block));
        QVERIFY2(ParagraphPieces::of(block).direction(block) == block.textDirection(), what);
    }
}

namespace {

// An editor showing a short paragraph, `middle` and another short one.
struct ShownEditor {
    RichEditWidget editor;
    EditorLayout *layout;
    int start; // of `middle`

    explicit ShownEditor(const QString &middle)
    {
        editor.resize(320, 200);
        editor.show();
        editor.setFocus();
        editor.setPlainText(u"krótki\n"_qs + middle + u"\nkoniec"_qs);
        layout = qobject_cast<EditorLayout *>(editor.document()->documentLayout());
        start = editor.document()->findBlockByNumber(1).position();
    }
    void place(int position)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }
    // Where the caret at `position` is drawn in the viewport.
    QPoint pointAt(int position) const
    {
        const QPointF scrolled(editor.horizontalScrollBar()->value(), editor.verticalScrollBar()->value());
        return (layout->caretRect(position).center() - scrolled).toPoint();
    }
    int position() const { return editor.textCursor().position(); }
    int anchor() const { return editor.textCursor().anchor(); }
    QString paragraph() const { return editor.document()->findBlockByNumber(1).text(); }
};

} // namespace

// Typing, Backspace, input method text, undo and redo in a long paragraph,
// where the editor keeps the caret itself, leave the text, the caret and
// the selection where Qt leaves them in a short paragraph.
void TestLongParagraphs::heldCaretActsAsQtsWould()
{
    const std::vector<std::pair<const char *, std::function<void(RichEditWidget &)>>> steps{
        {"typed", [](RichEditWidget &e) { QTest::keyClicks(&e, u"Ab c"_qs); }},
        {"backspace", [](RichEditWidget &e) { typeKey(&e, Qt::Key_Backspace); }},
        {"selected back and typed over",
         [](RichEditWidget &e) {
             typeKey(&e, Qt::Key_Left, Qt::ShiftModifier);
             typeKey(&e, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClicks(&e, u"x"_qs);
         }},
        {"input method text",
         [](RichEditWidget &e) {
             QInputMethodEvent commit;
             commit.setCommitString(u"żó"_qs);
             QCoreApplication::sendEvent(&e, &commit);
         }},
        {"undone", [](RichEditWidget &e) { e.undo(); }},
        {"undone by key", [](RichEditWidget &e) { typeKey(&e, Qt::Key_Z, Qt::ControlModifier); }},
        {"redone", [](RichEditWidget &e) { e.redo(); }},
        {"all undone",
         [](RichEditWidget &e) {
             while (e.document()->isUndoAvailable())
                 e.undo();
         }},
    };
    const QString paragraph = words(200);
    ShownEditor shortOne(paragraph.left(13));
    ShownEditor longOne(paragraph);
    QVERIFY(!ParagraphPieces::needed(shortOne.editor.document()->findBlockByNumber(1)));
    QVERIFY(ParagraphPieces::needed(longOne.editor.document()->findBlockByNumber(1)));
    shortOne.place(shortOne.start + 7);
    longOne.place(longOne.start + 7);
    for (const auto &[what, step] : steps) {
        step(shortOne.editor);
        step(longOne.editor);
        QVERIFY2(longOne.paragraph() == shortOne.paragraph() + paragraph.mid(13), what);
        QVERIFY2(longOne.position() - longOne.start == shortOne.position() - shortOne.start, what);
        QVERIFY2(longOne.anchor() - longOne.start == shortOne.anchor() - shortOne.start, what);
    }
    QVERIFY(!longOne.editor.document()->isModified());
}

// A click, a drag, Shift+click, a double and a third click in a long
// paragraph place the caret and select from the pieces.
void TestLongParagraphs::mouseSelectsInPieces()
{
    ShownEditor shown(words(200));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.editor));
    QWidget *viewport = shown.editor.viewport();
    const int start = shown.start;

    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.pointAt(start + 10));
    QCOMPARE(shown.position(), start + 10);
    QCOMPARE(shown.anchor(), start + 10);

    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.pointAt(start + 12));
    QMouseEvent drag(QEvent::MouseMove, shown.pointAt(start + 40), viewport->mapToGlobal(shown.pointAt(start + 40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.pointAt(start + 40));
    QCOMPARE(shown.anchor(), start + 12);
    QCOMPARE(shown.position(), start + 40);

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, shown.pointAt(start + 60));
    QCOMPARE(shown.anchor(), start + 12);
    QCOMPARE(shown.position(), start + 60);

    // Away from the last double click, then on a word and once more there.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.pointAt(start + 2), 1000);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, shown.pointAt(start + 2));
    QCOMPARE(shown.editor.textCursor().selectedText(), u"wyraz0"_qs);
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.pointAt(start + 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.pointAt(start + 2));
    QCOMPARE(shown.editor.textCursor().selectionStart(), start);
    QCOMPARE(shown.editor.textCursor().selectionEnd(), start + shown.paragraph().size());

    // A click in a short paragraph is Qt's, which then has the caret.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.pointAt(2), 1000);
    QCOMPARE(shown.position(), 2);
    QCOMPARE(static_cast<QTextEdit &>(shown.editor).textCursor().position(), 2);
}

// A press of another button right after a double click leaves the word
// selected (the context menu's Cut then cuts the word, not the paragraph),
// and a move with no button down after a press whose release went elsewhere
// does not drag the selection along.
void TestLongParagraphs::strayMouseEventsKeepTheSelection()
{
    ShownEditor shown(words(200));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.editor));
    QWidget *viewport = shown.editor.viewport();
    const int start = shown.start;

    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.pointAt(start + 2), 1000);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, shown.pointAt(start + 2));
    QTest::mouseClick(viewport, Qt::RightButton, {}, shown.pointAt(start + 2));
    QCOMPARE(shown.editor.textCursor().selectedText(), u"wyraz0"_qs);

    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.pointAt(start + 10), 1000);
    QMouseEvent hover(QEvent::MouseMove, shown.pointAt(start + 40), viewport->mapToGlobal(shown.pointAt(start + 40)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &hover);
    QCOMPARE(shown.anchor(), start + 10);
    QCOMPARE(shown.position(), start + 10);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.pointAt(start + 10));

    // A click in the selection, which might have started dragging it, ends
    // it where Qt's would: the caret goes where the click was.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, shown.pointAt(start + 40), 1000);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, shown.pointAt(start + 20), 1000);
    QCOMPARE(shown.anchor(), start + 20);
    QCOMPARE(shown.position(), start + 20);
}

// Select All takes in a long last paragraph whole, leaving the view where it
// is, and so do Copy, Cut and the undo that brings the text back; Ctrl+Home and Ctrl+End go to the
// document's edges in long paragraphs.
void TestLongParagraphs::selectAllCopyCutAndUndo()
{
    RichEditWidget editor;
    editor.resize(320, 200);
    editor.show();
    const QString text = u"krótki\n"_qs + words(300);
    editor.setPlainText(text);
    const int end = editor.document()->characterCount() - 1;
    typeKey(&editor, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(editor.textCursor().position(), end);
    typeKey(&editor, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.textCursor().selectionStart(), 0);
    QCOMPARE(editor.textCursor().selectionEnd(), end);

    editor.setTextCursor(QTextCursor(editor.document()));
    const int scrolled = editor.verticalScrollBar()->value();
    editor.selectAll();
    QCOMPARE(editor.textCursor().selectionStart(), 0);
    QCOMPARE(editor.textCursor().selectionEnd(), end);
    QCOMPARE(editor.verticalScrollBar()->value(), scrolled);
    QVERIFY(!editor.document()->isModified());
    editor.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    editor.cut();
    QCOMPARE(editor.toPlainText(), QString());
    editor.paste();
    QCOMPARE(editor.toPlainText(), text);
    QCOMPARE(editor.textCursor().position(), end);
    editor.undo();
    editor.undo();
    QCOMPARE(editor.toPlainText(), text);
}

// Keys the editor leaves to Qt's control act where the caret the editor
// keeps is: a letter typed with AltGr as Ctrl+Alt goes in there.
void TestLongParagraphs::keysLeftToQtGetTheCaret()
{
    ShownEditor shown(words(200));
    shown.place(shown.start + 14);
    const QString before = shown.paragraph();
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, u"ż"_qs);
    QCoreApplication::sendEvent(&shown.editor, &altGr);
    QCOMPARE(shown.paragraph(), before.left(14) + u"ż"_qs + before.mid(14));
    QCOMPARE(shown.position(), shown.start + 15);
    typeKey(&shown.editor, Qt::Key_Right);
    QCOMPARE(shown.position(), shown.start + 16);
}

// A selection in a long paragraph shows while the editor has the focus and
// is hidden without it, the text drawn as if nothing were selected.
void TestLongParagraphs::selectionHiddenWhenUnfocused()
{
    EditorBesideAnother f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    RichEditWidget *editor = f.editor;
    QLineEdit *other = f.other;
    editor->setPlainText(words(400));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    const QImage plain = editor->viewport()->grab().toImage();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(90, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QCOMPARE(editor->viewport()->grab().toImage(), plain);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(editor->viewport()->grab().toImage() != plain);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(editor->viewport()->grab().toImage(), plain);
}

QTEST_MAIN(TestLongParagraphs)
#include "test_long_paragraphs.moc"
