// A screen reader reads the editor through Qt's accessibility interface:
// while assistive technology is active it sees the caret and the selection
// where the editor has them in a paragraph laid out in pieces, while the
// caret stays in view and edits land where it is, and is told of each move
// of the caret there. Assistive technology started with the caret in such a
// paragraph sees it at once; stopped, the editor keeps the caret itself again.
//
// The application is told that assistive technology starts or stops as the
// platform tells it; events reach assistive technology only on a platform
// with an accessibility bridge, where the tests of them run (the X11 one,
// with an accessibility bus: tests/e2e/test_accessible_caret.sh), and
// elsewhere they skip.
#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"
#include "editor/rich_edit_widget.h"
#include "tests/support/caret_ink.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPiece = 64;

// What assistive technology was last told of the caret and the selection.
int told_caret = -1;
std::pair<int, int> told_selection{-1, -1};

void recordEvent(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::TextCaretMoved)
        told_caret = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto &selection = *static_cast<QAccessibleTextSelectionEvent *>(event);
        told_selection = {selection.selectionStart(), selection.selectionEnd()};
    }
}

QString words(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += u"wyraz%1 "_qs.arg((i * 7) % 13);
    return text;
}

struct ShownEditor {
    RichEditWidget editor;
    int start; // of the long paragraph

    ShownEditor()
    {
        editor.resize(320, 200);
        editor.show();
        editor.setFocus();
        editor.setPlainText(u"krótki\n"_qs + words(300) + u"\nkoniec"_qs);
        start = editor.document()->findBlockByNumber(1).position();
    }
    EditorLayout &layout() const { return *qobject_cast<EditorLayout *>(editor.document()->documentLayout()); }
    void place(int position, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(position, mode);
        editor.setTextCursor(cursor);
    }
    QPoint pointAt(int position) const { return (layout().caretRect(position).center() - scrolled()).toPoint(); }
    QPointF scrolled() const
    {
        return QPointF(editor.horizontalScrollBar()->value(), editor.verticalScrollBar()->value());
    }
    bool caretInView() const
    {
        const QRectF caret = layout().caretRect(editor.textCursor().position());
        return QRectF(editor.viewport()->rect()).contains(caret.center() - scrolled());
    }
    QAccessibleTextInterface &seen() const
    {
        QAccessibleInterface *editable = QAccessible::queryAccessibleInterface(const_cast<RichEditWidget *>(&editor));
        Q_ASSERT(editable && editable->textInterface());
        return *editable->textInterface();
    }
    // The reasons why what assistive technology sees differs from the caret
    // and the selection the editor shows; empty when they agree.
    QString disagreement() const
    {
        const QTextCursor caret = editor.textCursor();
        QAccessibleTextInterface &text = seen();
        if (text.cursorPosition() != caret.position())
            return u"caret seen at %1, shown at %2"_qs.arg(text.cursorPosition()).arg(caret.position());
        int from = -1;
        int to = -1;
        if (text.selectionCount() > 0)
            text.selection(0, &from, &to);
        if (text.selectionCount() != (caret.hasSelection() ? 1 : 0)
            || (caret.hasSelection() && (from != caret.selectionStart() || to != caret.selectionEnd())))
            return u"selection seen %1-%2 (%3), shown %4-%5"_qs.arg(from)
                .arg(to)
                .arg(text.selectionCount())
                .arg(caret.selectionStart())
                .arg(caret.selectionEnd());
        return {};
    }
};

// Appends a long paragraph's words a few at a time.
class WordsSource final : public DocumentLoader::Source {
public:
    explicit WordsSource(QTextDocument &document) : cursor_(&document) { }
    bool appendNext() override
    {
        cursor_.insertText(words(20));
        return ++parts_ < 10;
    }

private:
    QTextCursor cursor_;
    int parts_ = 0;
};

} // namespace

class TestAccessibleCaret : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ParagraphPieces::setPieceLength(kPiece);
        QAccessible::installUpdateHandler(recordEvent);
        // Asked to keep the accessibility bridge on, the platform turns it
        // on once connected to the accessibility bus.
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }
    void cleanup() { QAccessible::setActive(false); }
    void readerSeesTheCaretInPieces();
    void readerToldOfMovesInPieces();
    void caretBlinksInPieces();
    void readerStartedOrStoppedInPieces();
    void readerSeesTheCaretOnceLoaded();
};

// What the user does in a long paragraph: keys that move and select, typing
// over a selection, Backspace, clicks, and placing the caret from code. All
// but Select All, which leaves the view where it is, bring the caret into
// view.
struct Step {
    const char *what;
    std::function<void(ShownEditor &)> act;
    bool reveals = true;
};

std::vector<Step> stepsInPieces(int start)
{
    return {
        {"placed", [=](ShownEditor &s) { s.place(start + 10); }},
        {"right", [](ShownEditor &s) { QTest::keyClick(&s.editor, Qt::Key_Right); }},
        {"word right", [](ShownEditor &s) { QTest::keyClick(&s.editor, Qt::Key_Right, Qt::ControlModifier); }},
        {"selected back",
         [](ShownEditor &s) {
             QTest::keyClick(&s.editor, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(&s.editor, Qt::Key_Left, Qt::ShiftModifier);
         }},
        {"typed over", [](ShownEditor &s) { QTest::keyClicks(&s.editor, u"ab"_qs); }},
        {"backspace", [](ShownEditor &s) { QTest::keyClick(&s.editor, Qt::Key_Backspace); }},
        {"down a page", [](ShownEditor &s) { QTest::keyClick(&s.editor, Qt::Key_PageDown); }},
        {"end of line", [](ShownEditor &s) { QTest::keyClick(&s.editor, Qt::Key_End); }},
        {"clicked",
         [=](ShownEditor &s) { QTest::mouseClick(s.editor.viewport(), Qt::LeftButton, {}, s.pointAt(start + 30)); }},
        {"shift+clicked",
         [=](ShownEditor &s) {
             QTest::mouseClick(s.editor.viewport(), Qt::LeftButton, Qt::ShiftModifier, s.pointAt(start + 50));
         }},
        {"selected from the end", [=](ShownEditor &s) { s.place(start + 5 * kPiece, QTextCursor::KeepAnchor); }},
        {"all selected", [](ShownEditor &s) { s.editor.selectAll(); }, false},
        {"end of text", [](ShownEditor &s) { QTest::keyClick(&s.editor, Qt::Key_End, Qt::ControlModifier); }},
    };
}

void TestAccessibleCaret::readerSeesTheCaretInPieces()
{
    ShownEditor shown;
    QAccessible::setActive(true);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.editor));
    QVERIFY(ParagraphPieces::needed(shown.editor.document()->findBlockByNumber(1)));
    QString expected = shown.editor.document()->findBlockByNumber(1).text();
    for (const auto &[what, act, reveals] : stepsInPieces(shown.start)) {
        act(shown);
        const QString problem = shown.disagreement();
        QVERIFY2(problem.isEmpty(), qPrintable(u"%1: %2"_qs.arg(what, problem)));
        QVERIFY2(!reveals || shown.caretInView(), what);
    }
    // The two characters selected back from the next word are one letter now.
    expected.replace(12, 2, u"a"_qs);
    QCOMPARE(shown.editor.document()->findBlockByNumber(1).text(), expected);
}

void TestAccessibleCaret::readerToldOfMovesInPieces()
{
    if (!QAccessible::isActive())
        QSKIP("no accessibility bridge on this platform to tell events to");
    ShownEditor shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.editor));
    // A move that selects may be told as the new selection, as Select All is.
    for (const auto &step : stepsInPieces(shown.start)) {
        const int before = shown.editor.textCursor().position();
        told_caret = -1;
        told_selection = {-1, -1};
        step.act(shown);
        const QTextCursor now = shown.editor.textCursor();
        const bool told =
            told_caret == now.position() || told_selection == std::pair(now.selectionStart(), now.selectionEnd());
        QVERIFY2(now.position() == before || told, step.what);
    }
}

// Qt's control blinks the caret it keeps, which shows where the pieces have it.
void TestAccessibleCaret::caretBlinksInPieces()
{
    ShownEditor shown;
    QAccessible::setActive(true);
    QVERIFY(QTest::qWaitForWindowActive(&shown.editor));
    QTRY_VERIFY(shown.editor.hasFocus());
    // After a space: nothing else is drawn there.
    const int position = shown.start + shown.editor.document()->findBlockByNumber(1).text().indexOf(u' ', 200) + 1;
    shown.place(position);
    const QRectF caret = shown.layout().caretRect(position).translated(-shown.scrolled());
    const auto caretShown = [&] { return caretInked(*shown.editor.viewport(), caret); };
    QTRY_VERIFY(!caretShown());
    QTRY_VERIFY(caretShown());
}

void TestAccessibleCaret::readerStartedOrStoppedInPieces()
{
    QAccessible::setActive(false);
    ShownEditor shown;
    shown.place(shown.start + 20);
    shown.place(shown.start + 40, QTextCursor::KeepAnchor);
    QAccessible::setActive(true);
    const QString problem = shown.disagreement();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QAccessible::setActive(false);
    QVERIFY(static_cast<QTextEdit &>(shown.editor).textCursor().isNull());
    QCOMPARE(shown.editor.textCursor().anchor(), shown.start + 20);
    QCOMPARE(shown.editor.textCursor().position(), shown.start + 40);
}

// A file loading into a long first paragraph: once all of it is in,
// assistive technology sees the caret at its start.
void TestAccessibleCaret::readerSeesTheCaretOnceLoaded()
{
    ShownEditor shown;
    QAccessible::setActive(true);
    auto *document = new QTextDocument(&shown.editor);
    DocumentLoader::start(*document, std::make_unique<WordsSource>(*document));
    shown.editor.showDocument(document);
    QVERIFY(DocumentLoader::isLoading(*document));
    QTRY_VERIFY(!DocumentLoader::isLoading(*document));
    QVERIFY(ParagraphPieces::needed(document->firstBlock()));
    const QString problem = shown.disagreement();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(TestAccessibleCaret)
#include "test_accessible_caret.moc"
