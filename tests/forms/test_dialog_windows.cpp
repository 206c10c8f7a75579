// The dialogs of the main window as the desktop shows them: each opens on
// the main window's monitor, centred across it with its frame a third of the
// way down, also when opened again after it was moved; each has the frame of
// a dialog, with a close button but neither minimise nor maximise; and the
// Find dialog's field has the focus with its text selected at every opening.
// (The Print dialog needs a printer: tests/vcl/print checks it.)
#include "tests/support/error_box.h"
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"

#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// How a dialog was shown, recorded while it was up.
struct Shown {
    QPoint frame_position;
    QSize frame_size;
    Qt::WindowFlags flags;
    bool found = false;
};

// What of a window's flags its frame shows: the kind of window and its
// buttons. A dialog's has a close button and no other.
Qt::WindowFlags frameOf(Qt::WindowFlags flags)
{
    return flags
           & (Qt::WindowType_Mask | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
              | Qt::WindowMaximizeButtonHint);
}
const Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::WindowCloseButtonHint;

Shown record(const QWidget &dialog)
{
    return {dialog.frameGeometry().topLeft(), dialog.frameGeometry().size(), dialog.windowFlags(), true};
}

// Records the next modal dialog once it shows, then moves it away (as a user
// may) and closes it.
void recordModalWhenShown(Shown &shown, int attempts = 1000)
{
    QTimer::singleShot(10, [&shown, attempts] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            if (attempts > 0)
                recordModalWhenShown(shown, attempts - 1);
            return;
        }
        shown = record(*dialog);
        dialog->move(5, 7);
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Ok)->click();
        else
            qobject_cast<QDialog *>(dialog)->reject();
    });
}

// The place the rule gives a frame of `size` on the main window's monitor.
QPoint rulePosition(const QWidget &main_window, QSize size)
{
    const QRect area = main_window.screen()->availableGeometry();
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 3};
}

} // namespace

class TestDialogWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modalDialogsOpenByTheRuleWithADialogFrame_data();
    void modalDialogsOpenByTheRuleWithADialogFrame();
    void findDialogOpensByTheRuleWithADialogFrame();
    void findFieldHasTheFocusAndItsTextSelectedAtEveryOpening();

private:
    std::unique_ptr<MainForm> main_;
};

void TestDialogWindows::init() { main_ = std::make_unique<MainForm>(); }
void TestDialogWindows::cleanup() { main_.reset(); }

void TestDialogWindows::modalDialogsOpenByTheRuleWithADialogFrame_data()
{
    QTest::addColumn<std::function<void()>>("open");
    QTest::addColumn<bool>("placed_by_rule");
    QTest::newRow("Open") << std::function<void()>([] { Form1->OpenDialog1->Execute(); }) << true;
    QTest::newRow("Save") << std::function<void()>([] { Form1->SaveDialog1->Execute(); }) << true;
    QTest::newRow("Font") << std::function<void()>([] { Form1->FontDialog1->Execute(); }) << true;
    // The error box opens over the active window, as the desktop places it.
    QTest::newRow("error box") << std::function<void()>([] {
        Application->ShowException(Exception(u"Stream read error"));
    }) << false;
}

void TestDialogWindows::modalDialogsOpenByTheRuleWithADialogFrame()
{
    QFETCH(std::function<void()>, open);
    QFETCH(bool, placed_by_rule);
    main_->window().move(40, 30);
    for (int opening = 1; opening <= 2; ++opening) {
        Shown shown;
        recordModalWhenShown(shown);
        open();
        QVERIFY2(shown.found, "no dialog showed");
        if (placed_by_rule)
            QCOMPARE(shown.frame_position, rulePosition(main_->window(), shown.frame_size));
        QCOMPARE(frameOf(shown.flags), kDialogFrame);
    }
}

void TestDialogWindows::findDialogOpensByTheRuleWithADialogFrame()
{
    main_->window().move(40, 30);
    Form1->FindDialog1->Execute();
    auto *dialog = main_->window().findChild<QDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    const Shown shown = record(*dialog);
    QCOMPARE(shown.frame_position, rulePosition(main_->window(), shown.frame_size));
    QCOMPARE(frameOf(shown.flags), kDialogFrame);
}

// The Find dialog opened, brought back while open, and opened again after
// its buttons had the focus: each time what the user types replaces the
// field's text.
void TestDialogWindows::findFieldHasTheFocusAndItsTextSelectedAtEveryOpening()
{
    TFindDialog &find = *Form1->FindDialog1;
    find.Execute();
    auto *dialog = main_->window().findChild<QDialog *>();
    QVERIFY(dialog);
    auto *field = dialog->findChild<QLineEdit *>();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("kot"));
    QCOMPARE(field->text(), QStringLiteral("kot"));

    const auto moveFocusToTheButtons = [&] {
        for (int tab = 0; tab < 3; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != field);
    };
    moveFocusToTheButtons();
    main_->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main_->window()));
    find.Execute(); // still open: brought to the front
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), QStringLiteral("kot"));

    moveFocusToTheButtons();
    dialog->reject();
    find.Execute(); // closed: opened again
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("pies"));
    QCOMPARE(field->text(), QStringLiteral("pies"));
}

WERTYK_TEST_MAIN(TestDialogWindows)
#include "test_dialog_windows.moc"
