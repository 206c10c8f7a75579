// The main window as the start-up builds it: caption, components, the
// editor's focus and settings, and the geometry: the editor always covers
// exactly the client area that the status bar leaves.
#include "tests/support/error_box.h"
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "tests/support/typing.h"

#include "vcl/internal/client_area.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <memory>

namespace {

// Gives the client area's rectangle in the window's own coordinates, so that its top can be
// compared with the menu bar's geometry. The window must hold a ClientArea, because the result of
// findChild is used directly.
QRect clientAreaOf(const QWidget &window)
{
    const QWidget *client = window.findChild<ClientArea *>();
    return QRect(client->mapTo(&window, QPoint(0, 0)), client->size());
}

} // namespace

// Qt Test runs init() before and cleanup() after each of these slots, so every test starts from a
// newly built form and may resize it, type or hide the bar without putting anything back. Tests
// that wait use the QTRY macros, which run the event loop until the condition holds or a timeout
// fails the test.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { main_ = std::make_unique<MainForm>(); }
    // The form is destroyed here and not by the assignment in init(), which would build the next
    // form while the old one was still alive.
    void cleanup() { main_.reset(); }

    void captionAndTitle();
    void mainFormIsForgottenOnceDestroyed();
    void everyComponentIsCreatedNamedAndOwned();
    void editorHasTheFocusAndTakesTypingAtOnce();
    void editorSettings();
    void tabKeepsTheFocusInTheEditor();
    void startsWithTheDesignedClientArea();
    void editorFillsTheClientAreaAboveTheStatusBar();
    void editorFollowsMaximisingAndRestoring();
    void editorFollowsTheStatusBarBeingHiddenAndShown();
    void borderIsFixedInTheNormalState();
    void failedCommandIsReportedOverEveryWindowAndTheWindowGoesOn();

private:
    // The editor's rectangle and the status bar's, in the client area, and
    // the client area's size; checked against each other.
    void checkEditorFillsClientArea();

    std::unique_ptr<MainForm> main_;
};

void TestMainWindow::captionAndTitle()
{
    QCOMPARE(main_->window().windowTitle(), QStringLiteral("Bez nazwy - Wertyk ZORBEL"));
    QCOMPARE(QString::fromStdU16String(main_->form().Caption()), QStringLiteral("Bez nazwy - Wertyk ZORBEL"));
    QCOMPARE(QString::fromStdU16String(Application->Title()), QStringLiteral("Wertyk"));
    // The native window behind the widget carries its own copy of the title. windowHandle() is
    // null until that window has been created, so this line also needs init() to have gone that
    // far.
    QCOMPARE(main_->window().windowHandle()->title(), QStringLiteral("Bez nazwy - Wertyk ZORBEL"));
    QCOMPARE(Application->MainForm(), &main_->form());
}

// The next form created becomes the main form, as a new start-up would make it.
void TestMainWindow::mainFormIsForgottenOnceDestroyed()
{
    // Reset comes first for the sake of the next check: MainForm() must be null between the two
    // forms, not just point to the newer one.
    main_.reset();
    QCOMPARE(Application->MainForm(), nullptr);
    main_ = std::make_unique<MainForm>();
    QCOMPARE(Application->MainForm(), &main_->form());
}

void TestMainWindow::everyComponentIsCreatedNamedAndOwned()
{
    const TForm1 &form = main_->form();
    // Direct children only, so the count covers what the form itself holds and leaves out objects
    // nested inside the components.
    const QList<TComponent *> components = form.findChildren<TComponent *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(components.size(), 29);
    const QMetaObject *meta = form.metaObject();
    // Starting at propertyOffset() skips the properties inherited from base classes. Each one left
    // is a component field, and its property name is what the component's Name() must equal.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty field = meta->property(i);
        auto *component = field.read(&form).value<TComponent *>();
        QVERIFY2(component, field.name());
        QCOMPARE(QString::fromStdU16String(component->Name()), QString::fromLatin1(field.name()));
        QCOMPARE(component->Owner(), &form);
    }
    QCOMPARE(form.Menu(), form.MainMenu1);
}

void TestMainWindow::editorHasTheFocusAndTakesTypingAtOnce()
{
    QTRY_VERIFY(main_->form().RichEdit1->Focused());
    // The keys go to whichever widget has the focus, not to the editor by name, so this fails if
    // the focus is elsewhere. The single \n typed comes back from Text() as \r\n.
    typeText(QApplication::focusWidget(), QString::fromUtf8("Zażółć gęślą jaźń\nŁÓDŹ"));
    QCOMPARE(QString::fromStdU16String(main_->form().RichEdit1->Text()),
             QString::fromUtf8("Zażółć gęślą jaźń\r\nŁÓDŹ"));
}

void TestMainWindow::editorSettings()
{
    TRichEdit &edit = *main_->form().RichEdit1;
    const QTextEdit &widget = main_->editor();
    QCOMPARE(edit.ScrollBars(), TScrollStyle::ssVertical);
    QCOMPARE(widget.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(widget.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(widget.lineWrapMode(), QTextEdit::WidgetWidth);
    // A MaxLength of 0 does not mean that no text fits: the limit in force is the one TextLimit()
    // reports.
    QCOMPARE(edit.MaxLength(), 0);
    QCOMPARE(edit.TextLimit(), 2147483632);
    QCOMPARE(QString::fromStdU16String(edit.Font().Name()), QStringLiteral("MS Sans Serif"));
    QCOMPARE(edit.Font().Height(), -11);
    QCOMPARE(widget.document()->defaultFont().family(), QStringLiteral("MS Sans Serif"));
    QVERIFY(edit.Text().empty());
}

void TestMainWindow::tabKeepsTheFocusInTheEditor()
{
    QTRY_VERIFY(main_->form().RichEdit1->Focused());
    typeText(&main_->editor(), QStringLiteral("a"));
    // Neither key may move the focus or leave a character behind: "a", Tab, Shift+Tab and "b" must
    // end as "ab". Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
    QTest::keyClick(&main_->editor(), Qt::Key_Tab);
    QTest::keyClick(&main_->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(main_->form().RichEdit1->Focused());
    typeText(&main_->editor(), QStringLiteral("b"));
    QCOMPARE(QString::fromStdU16String(main_->form().RichEdit1->Text()), QStringLiteral("ab"));
}

void TestMainWindow::startsWithTheDesignedClientArea()
{
    QCOMPARE(main_->form().ClientWidth(), 854);
    QCOMPARE(main_->form().ClientHeight(), 582);
    const QRect client = clientAreaOf(main_->window());
    QCOMPARE(client.size(), QSize(854, 582));
    const QMenuBar *bar = main_->window().findChild<QMenuBar *>();
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a bar of 20 rows from row
    // 0 has bottom 19, and the client area starts at row 20.
    QCOMPARE(client.top(), bar->geometry().bottom() + 1);
    QCOMPARE(main_->form().StatusBar1->Height(), 19);
}

// A failed QCOMPARE returns from this helper only. The test is marked as failed, but its caller
// carries on with the next line.
void TestMainWindow::checkEditorFillsClientArea()
{
    const TForm1 &form = main_->form();
    const QRect editor(form.RichEdit1->Left(), form.RichEdit1->Top(), form.RichEdit1->Width(),
                       form.RichEdit1->Height());
    const QSize client(form.ClientWidth(), form.ClientHeight());
    // The size the form reports is first tied to the real widget, since the rectangles below are
    // worked out from the reported one.
    QCOMPARE(client, clientAreaOf(main_->window()).size());
    if (form.StatusBar1->Visible()) {
        const QRect bar(form.StatusBar1->Left(), form.StatusBar1->Top(), form.StatusBar1->Width(),
                        form.StatusBar1->Height());
        // The bar takes the bottom 19 rows at full width. With the designed 854 by 582 it starts
        // at row 563, and the editor gets rows 0 to 562.
        QCOMPARE(bar, QRect(0, client.height() - 19, client.width(), 19));
        QCOMPARE(editor, QRect(0, 0, client.width(), client.height() - 19));
    } else {
        QCOMPARE(editor, QRect(QPoint(0, 0), client));
    }
}

void TestMainWindow::editorFillsTheClientAreaAboveTheStatusBar()
{
    checkEditorFillsClientArea();
    QCOMPARE(main_->form().RichEdit1->Width(), 854);
    QCOMPARE(main_->form().RichEdit1->Height(), 563);
}

void TestMainWindow::editorFollowsMaximisingAndRestoring()
{
    TForm1 &form = main_->form();
    form.SetWindowState(TWindowState::wsMaximized);
    // The new state may take effect only after events have been handled, so the geometry is
    // awaited before the editor is measured.
    QTRY_COMPARE(FormWindow::of(form).frameGeometry(), FormWindow::of(form).screen()->availableGeometry());
    QCOMPARE(form.WindowState(), TWindowState::wsMaximized);
    checkEditorFillsClientArea();
    form.SetWindowState(TWindowState::wsNormal);
    QTRY_COMPARE(form.ClientWidth(), 854);
    QTRY_COMPARE(form.ClientHeight(), 582);
    checkEditorFillsClientArea();
}

void TestMainWindow::editorFollowsTheStatusBarBeingHiddenAndShown()
{
    TForm1 &form = main_->form();
    form.Pasekstanu1->Click();
    QVERIFY(!form.StatusBar1->Visible());
    checkEditorFillsClientArea();
    // Without the bar the editor gains its 19 rows, 563 + 19 = 582, while the client area keeps
    // its size.
    QCOMPARE(form.RichEdit1->Height(), 582);
    form.Pasekstanu1->Click();
    QVERIFY(form.StatusBar1->Visible());
    checkEditorFillsClientArea();
    // Hidden while maximised, shown after restoring.
    form.SetWindowState(TWindowState::wsMaximized);
    QTRY_COMPARE(FormWindow::of(form).frameGeometry(), FormWindow::of(form).screen()->availableGeometry());
    form.Pasekstanu1->Click();
    checkEditorFillsClientArea();
    form.SetWindowState(TWindowState::wsNormal);
    // The bar is still hidden here, so restoring must bring back the full 582 rows whether or not
    // the bar is shown.
    QTRY_COMPARE(form.ClientHeight(), 582);
    checkEditorFillsClientArea();
    form.Pasekstanu1->Click();
    checkEditorFillsClientArea();
}

// The window cannot be made smaller than designed, a larger size in the
// normal state goes back to the designed one, and maximising is left open.
void TestMainWindow::borderIsFixedInTheNormalState()
{
    QWidget &window = main_->window();
    const QSize designed = window.size();
    QCOMPARE(main_->form().BorderStyle(), TFormBorderStyle::bsSingle);
    QCOMPARE(window.minimumSize(), designed);
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The maximum size does not forbid this resize, so the window does grow and must then return
    // to the designed size by itself.
    window.resize(designed + QSize(40, 30));
    QTRY_COMPARE(window.size(), designed);
    checkEditorFillsClientArea();
    main_->form().SetWindowState(TWindowState::wsMaximized);
    QTRY_COMPARE(window.frameGeometry(), window.screen()->availableGeometry());
    // QTRY_COMPARE stops at the first match. The pause leaves time for a late return to the
    // designed size, which must not happen to a maximised window.
    QTest::qWait(400);
    QCOMPARE(window.frameGeometry(), window.screen()->availableGeometry());
    main_->form().SetWindowState(TWindowState::wsNormal);
    QTRY_COMPARE(window.size(), designed);
    QCOMPARE(window.minimumSize(), designed);
}

// An exception in the loop, while the Find dialog is open and the editor
// has the focus: the box takes all input, then the main window is active
// again, the editor has the focus and takes typing.
void TestMainWindow::failedCommandIsReportedOverEveryWindowAndTheWindowGoesOn()
{
    TForm1 &form = main_->form();
    typeText(&main_->editor(), QStringLiteral("kept"));
    form.Znajd1->Click();
    QWidget *find = nullptr;
    // The dialog is recognised as a visible top-level window other than the main one; find stays
    // null if Click() opened none.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &main_->window() && window->isVisible())
            find = window;
    QVERIFY(find);
    form.RichEdit1->SetFocus();
    QTRY_COMPARE(QApplication::activeWindow(), &main_->window());
    QTRY_VERIFY(form.RichEdit1->Focused());

    ErrorBoxWatcher boxes;
    // The zero timer fires only once the event loop runs, inside the wait below, so the exception
    // is raised in the loop and not in this function. The watcher is created beforehand so that it
    // is in place when the box appears.
    QTimer::singleShot(0, [] { Form1->RichEdit1->Lines()->LoadFromFile(u"/no/such/folder/file.rtf"); });
    QTRY_COMPARE(boxes.shown().size(), size_t(1));
    const ErrorBoxWatcher::Box &box = boxes.shown()[0];
    QCOMPARE(box.title, QStringLiteral("Wertyk"));
    // Only the start and the final full stop are compared; the reason in between is left open.
    QVERIFY2(box.text.startsWith(QStringLiteral("Cannot open file \"/no/such/folder/file.rtf\". ")),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith(u'.'));
    QVERIFY2(box.other_windows_taking_input.isEmpty(), "the main window or the Find dialog took input beside the box");
    QVERIFY2(box.other_disabled_windows.isEmpty(), "the main window or the Find dialog was drawn disabled");

    QTRY_VERIFY(main_->window().isEnabled());
    QVERIFY(find->isEnabled());
    QVERIFY(find->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &main_->window());
    QTRY_VERIFY(form.RichEdit1->Focused());
    // Getting "kept!" shows that the failed load left the text alone and that the caret is still
    // at its end.
    typeText(QApplication::focusWidget(), QStringLiteral("!"));
    QCOMPARE(QString::fromStdU16String(form.RichEdit1->Text()), QStringLiteral("kept!"));
}

WERTYK_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
