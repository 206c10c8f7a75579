// "Zawijanie wierszy" on the main window: each toggle switches the mode and
// keeps the text, its formats, the modified flag and the focus, while the
// text limit and the undo history start as in a new editor; without
// wrapping, long lines scroll sideways with the caret, never with a bar.
#include "document_snapshot.h"
#include "format_fixtures.h"
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "tests/support/typing.h"
#include "vcl/internal/rich_edit_document.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

// The start states that fill() can give the editor. Typed text arrives as key presses and the two
// file kinds through LoadFromFile, so the toggle is tried on content from each route.
enum class Content { Empty, Typed, RtfFile, PlainFile };

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which is only
// allowed at global scope.
Q_DECLARE_METATYPE(Content)

class TestWordWrap : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, so every row gets its own window and no
    // wrap mode, limit or history leaks into the next.
    void init();
    void cleanup();
    void togglingKeepsContentAndStartsLimitAndUndoAnew_data();
    void togglingKeepsContentAndStartsLimitAndUndoAnew();
    void aSetMaxLengthIsTheLimitAfterAToggle();
    void focusStaysWhereItWas_data();
    void focusStaysWhereItWas();
    void longLinesScrollSidewaysWithoutABar();

private:
    void fill(Content content);

    std::unique_ptr<MainForm> main_;
    // Lives as long as the test object, so the fixture files of all rows share this folder, which
    // is deleted with it.
    QTemporaryDir folder_;
};

void TestWordWrap::init()
{
    main_ = std::make_unique<MainForm>();
    main_->form().RichEdit1->SetFocus();
    // Focus arrives through the window system's events, so it is waited for; the focus test relies
    // on starting from a focused editor.
    QTRY_VERIFY(main_->form().RichEdit1->Focused());
}

void TestWordWrap::cleanup() { main_.reset(); }

void TestWordWrap::fill(Content content)
{
    TRichEdit &edit = *main_->form().RichEdit1;
    switch (content) {
    case Content::Empty: break;
    case Content::Typed: typeText(&main_->editor(), u"Zażółć gęślą jaźń\nand a second line"_qs); break;
    case Content::RtfFile:
        edit.Lines()->LoadFromFile(writeFixture(folder_, u"formatted.rtf"_qs, kFormattedRtf).toStdU16String());
        break;
    case Content::PlainFile:
        edit.Lines()->LoadFromFile(writeFixture(folder_, u"plain.txt"_qs, kPlainText).toStdU16String());
        break;
    }
}

void TestWordWrap::togglingKeepsContentAndStartsLimitAndUndoAnew_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("toggles");
    const std::pair<const char *, Content> contents[] = {{"empty", Content::Empty},
                                                         {"typed", Content::Typed},
                                                         {"RTF file", Content::RtfFile},
                                                         {"plain-text file", Content::PlainFile}};
    // Four contents, two flags and three counts make 24 rows, with names such as "typed, modified,
    // 2 toggle(s)". Odd counts end without wrapping, the even one with it.
    for (const auto &[name, content] : contents)
        for (bool modified : {false, true})
            for (int toggles : {1, 2, 3})
                QTest::addRow("%s, %s, %d toggle(s)", name, modified ? "modified" : "unmodified", toggles)
                    << content << modified << toggles;
}

void TestWordWrap::togglingKeepsContentAndStartsLimitAndUndoAnew()
{
    QFETCH(Content, content);
    QFETCH(bool, modified);
    QFETCH(int, toggles);
    TForm1 &form = main_->form();
    TRichEdit &edit = *form.RichEdit1;
    fill(content);
    // Set after filling, so the row's value holds whatever filling did to the flag.
    edit.SetModified(modified);
    // Any limit but the one a new editor gets shows that the toggle resets it.
    edit.SetTextLimit(50);
    const QString text = QString::fromStdU16String(edit.Text());
    const DocumentSnapshot before = DocumentSnapshot::of(RichEditDocument::of(edit));
    const int sel_start = edit.SelStart();

    // The expected mode is tracked apart from the editor's: three toggles go from true to false,
    // true and false, which must end as NoWrap.
    bool wrap = edit.WordWrap();
    QVERIFY(wrap);
    for (int i = 0; i < toggles; ++i) {
        form.Zawijaniewierszy1->Click();
        wrap = !wrap;
        QCOMPARE(edit.WordWrap(), wrap);
        QCOMPARE(QString::fromStdU16String(edit.Text()), text);
        QCOMPARE(DocumentSnapshot::of(RichEditDocument::of(edit)), before);
        QCOMPARE(edit.Modified(), modified);
        // No maximum length was set here, so the limit of 50 has to give way to the default one.
        QCOMPARE(edit.MaxLength(), 0);
        QCOMPARE(edit.TextLimit(), TRichEdit::kDefaultTextLimit);
        QVERIFY(!RichEditDocument::of(edit).isUndoAvailable());
        QVERIFY(!RichEditDocument::of(edit).isRedoAvailable());
        QCOMPARE(edit.SelStart(), sel_start);
    }
    QCOMPARE(main_->editor().lineWrapMode(), wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TestWordWrap::aSetMaxLengthIsTheLimitAfterAToggle()
{
    TRichEdit &edit = *main_->form().RichEdit1;
    edit.SetMaxLength(100);
    // Moves the limit off 100, so finding 100 after the click shows that it came from the maximum
    // length.
    edit.SetTextLimit(TRichEdit::kDefaultTextLimit);
    main_->form().Zawijaniewierszy1->Click();
    QCOMPARE(edit.TextLimit(), 100);
}

void TestWordWrap::focusStaysWhereItWas_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("editor focused") << true;
    QTest::newRow("Find dialog focused") << false;
}

void TestWordWrap::focusStaysWhereItWas()
{
    QFETCH(bool, focused);
    TForm1 &form = main_->form();
    if (!focused) {
        form.FindDialog1->Execute();
        // Execute returns while the dialog stays open, and the click must wait until focus has
        // really left the editor.
        QTRY_VERIFY(!form.RichEdit1->Focused());
    }
    // Compared by pointer afterwards, so a toggle that replaced the focused widget would fail too.
    QWidget *before = QApplication::focusWidget();
    form.Zawijaniewierszy1->Click();
    // Lets queued focus changes happen first, or a late one would go unnoticed.
    QCoreApplication::processEvents();
    QCOMPARE(form.RichEdit1->Focused(), focused);
    QCOMPARE(QApplication::focusWidget(), before);
}

// The caret at the end of a line far wider than the editor: without wrapping
// the view follows it sideways, with no horizontal bar; wrapping again
// brings the whole line back into the editor's width.
void TestWordWrap::longLinesScrollSidewaysWithoutABar()
{
    TForm1 &form = main_->form();
    // This reference is used across both toggles, so they must keep the same QTextEdit object.
    QTextEdit &editor = main_->editor();
    form.Zawijaniewierszy1->Click();
    // Twelve characters repeated 40 times give 480 in a single paragraph, as no Enter is typed.
    typeText(&editor, u"a long line "_qs.repeated(40));
    QCoreApplication::processEvents();
    // The hidden bar still holds the scroll position, so its value shows how far the view has
    // moved.
    QVERIFY(editor.horizontalScrollBar()->value() > 0);
    QVERIFY(!editor.horizontalScrollBar()->isVisible());
    // The rectangle is in viewport coordinates, so it can be checked against the viewport's own
    // rectangle without mapping.
    const QRect caret = editor.cursorRect();
    QVERIFY(editor.viewport()->rect().contains(caret.center()));

    form.Zawijaniewierszy1->Click();
    QCoreApplication::processEvents();
    QCOMPARE(editor.horizontalScrollBar()->value(), 0);
    QVERIFY(!editor.horizontalScrollBar()->isVisible());
    QVERIFY(editor.document()->size().width() <= editor.viewport()->width());
    // The first block holds all the text, so more than one layout line proves that it was broken
    // by wrapping.
    QVERIFY(editor.document()->firstBlock().layout()->lineCount() > 1);
}

WERTYK_TEST_MAIN(TestWordWrap)
#include "test_word_wrap.moc"
