// The application object's error report: the text rule, the box, its
// modality over every window of the program, and the guarded dispatch that
// brings an escaping exception there while the program goes on.
#include "tests/support/error_box.h"
#include "tests/support/test_application.h"

#include "vcl/application.h"
#include "vcl/notify_event.h"

#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// A handler that fails as a command's handler fails.
class Failing : public TObject {
    Q_OBJECT
public:
    // Raised before the throw, so a call that fails is counted as well.
    int calls = 0;
public slots:
    void Fail(TObject *)
    {
        ++calls;
        throw EFOpenError(u"Cannot open file \"x\". No such file or directory");
    }
};

// A main window with a focused line edit and an open modeless dialog it
// owns, standing for the main window and the Find dialog.
struct Windows {
    // Showing the dialog can take the activation away from the main window, so main is activated
    // last. The waits are needed because a window system may activate a window only later, and
    // focusWidget() names the edit only once its window is active.
    Windows()
    {
        main.resize(300, 200);
        edit = new QLineEdit(&main);
        main.show();
        dialog = new QDialog(&main);
        dialog->setModal(false);
        dialog->show();
        main.activateWindow();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_COMPARE(QApplication::focusWidget(), edit);
    }
    QWidget main;
    // Both the edit and the dialog are children of main and are deleted with it.
    QLineEdit *edit = nullptr;
    QDialog *dialog = nullptr;
};

} // namespace

// The tests that expect a box set up an ErrorBoxWatcher before the error is raised and read its
// records afterwards; each record describes one box as it stood while shown.
class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void periodRule_data();
    void periodRule();
    void boxShowsTextTitleIconAndOneButton();
    void emptyMessageStillShowsABox();
    void everyWindowTakesNoInputWhileShown();
    void windowDisabledBeforeStaysDisabled();
    void activeWindowAndFocusComeBack();
    void throwingHandlerIsReportedAndTheCallerGoesOn();
    void exceptionInEventDispatchIsReportedAndTheLoopGoesOn();
    void otherExceptionsAreReportedToo_data();
    void otherExceptionsAreReportedToo();
};

// The rows fit one rule: a period is added when the last character's code is above that of the
// period itself. The hyphen (0x2D) lies just below and gets none, the slash (0x2F) just above and
// gets one; so "Why?" becomes "Why?." while "Stop!" stays as it is.
void TestErrorReport::periodRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream read error"
                            << "Stream read error.";
    QTest::newRow("period") << "Failed to Load Stream."
                            << "Failed to Load Stream.";
    QTest::newRow("parenthesis") << "List index out of bounds (5)"
                                 << "List index out of bounds (5)";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("question") << "Why?"
                              << "Why?.";
    QTest::newRow("digit") << "Code 7"
                           << "Code 7.";
    QTest::newRow("slash") << "/tmp/"
                           << "/tmp/.";
    QTest::newRow("colon") << "Reason:"
                           << "Reason:.";
    QTest::newRow("quotation mark") << "Cannot open file \"a\""
                                    << "Cannot open file \"a\"";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("line break") << "a\r\n"
                                << "a\r\n";
    // Letters outside ASCII have codes far above the period and are treated like any other letter.
    QTest::newRow("Polish letter") << QString::fromUtf8("Zażółć gęślą jaźń") << QString::fromUtf8("Zażółć gęślą jaźń.");
    QTest::newRow("upper Polish letter") << QString::fromUtf8("ŁÓDŹ") << QString::fromUtf8("ŁÓDŹ.");
    QTest::newRow("empty") << ""
                           << "";
}

void TestErrorReport::periodRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdU16String(TApplication::ErrorBoxText(message.toStdU16String())), shown);
}

void TestErrorReport::boxShowsTextTitleIconAndOneButton()
{
    ErrorBoxWatcher boxes;
    Application->ShowException(Exception(u"Stream read error"));
    QCOMPARE(boxes.shown().size(), size_t(1));
    const ErrorBoxWatcher::Box &box = boxes.shown()[0];
    QCOMPARE(box.title, QStringLiteral("Wertyk"));
    QCOMPARE(box.text, QStringLiteral("Stream read error."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QVERIFY(box.enabled);
}

// An empty message has no last character to judge, so the text stays empty, without a period, and
// the box still appears.
void TestErrorReport::emptyMessageStillShowsABox()
{
    ErrorBoxWatcher boxes;
    Application->ShowException(Exception(u""));
    QCOMPARE(boxes.shown().size(), size_t(1));
    QCOMPARE(boxes.shown()[0].text, QString());
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("Wertyk"));
    QCOMPARE(boxes.shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.shown()[0].buttons, 1);
}

// The box is modal to the whole program: no other window takes a key while
// it is shown, yet each stays enabled and is drawn exactly as it is whenever
// another window is the active one.
void TestErrorReport::everyWindowTakesNoInputWhileShown()
{
    Windows windows;
    // The reference pictures are taken while a third window is active, because a window may be
    // drawn differently when active, and under the box neither of the two is.
    QList<QImage> before;
    {
        // The scope removes this window before the box is shown; otherwise it would be recorded as
        // a third one and the count of pictures would not match.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        before = {windows.main.grab().toImage(), windows.dialog->grab().toImage()};
    }
    windows.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.main));
    ErrorBoxWatcher boxes;
    Application->ShowException(Exception(u"x"));
    QCOMPARE(boxes.shown().size(), size_t(1));
    const ErrorBoxWatcher::Box &box = boxes.shown()[0];
    QVERIFY2(box.other_windows_taking_input.isEmpty(), "a window of the program took input beside the box");
    QVERIFY2(box.other_disabled_windows.isEmpty(), "a window of the program was drawn disabled");
    QCOMPARE(box.other_windows_drawn.size(), before.size());
    // The pictures are matched in any order, since the test does not rely on the order in which
    // the windows are recorded.
    for (const QImage &drawn : box.other_windows_drawn)
        QVERIFY2(before.contains(drawn), "a window of the program was drawn otherwise while the box was shown");
    QVERIFY(box.enabled);
    QVERIFY(windows.main.isEnabled());
    QVERIFY(windows.dialog->isEnabled());
    // The key goes to the window, which passes it to the focused edit. The text must be exactly
    // "a": input works again, and nothing typed during the box has arrived late.
    QTest::keyClick(windows.main.windowHandle(), Qt::Key_A);
    QCOMPARE(windows.edit->text(), QStringLiteral("a"));
}

// Guards against a report that enables every window when it ends: a dialog its owner had disabled
// must be left so.
void TestErrorReport::windowDisabledBeforeStaysDisabled()
{
    Windows windows;
    windows.dialog->setEnabled(false);
    ErrorBoxWatcher boxes;
    Application->ShowException(Exception(u"x"));
    QCOMPARE(boxes.shown().size(), size_t(1));
    QVERIFY(windows.main.isEnabled());
    QVERIFY(!windows.dialog->isEnabled());
}

void TestErrorReport::activeWindowAndFocusComeBack()
{
    Windows windows;
    ErrorBoxWatcher boxes;
    Application->ShowException(Exception(u"x"));
    QCOMPARE(boxes.shown().size(), size_t(1));
    // Activation and focus may come back only after ShowException has returned, so both are waited
    // for.
    QTRY_COMPARE(QApplication::activeWindow(), &windows.main);
    QTRY_COMPARE(QApplication::focusWidget(), windows.edit);
}

void TestErrorReport::throwingHandlerIsReportedAndTheCallerGoesOn()
{
    Failing target;
    TNotifyEvent event;
    // indexOfSlot needs the signature in Qt's normalized form, without spaces or argument names,
    // and gives -1 when nothing matches.
    event.Bind(&target, target.metaObject()->indexOfSlot("Fail(TObject*)"));
    ErrorBoxWatcher boxes;
    event(&target);
    // The second call shows that the exception neither reached the caller nor undid the binding.
    event(&target);
    QCOMPARE(target.calls, 2);
    QCOMPARE(boxes.shown().size(), size_t(2));
    QCOMPARE(boxes.shown()[1].text, QStringLiteral("Cannot open file \"x\". No such file or directory."));
}

void TestErrorReport::exceptionInEventDispatchIsReportedAndTheLoopGoesOn()
{
    ErrorBoxWatcher boxes;
    bool later_ran = false;
    // This exception leaves a function called by Qt's own event dispatch, with no TNotifyEvent in
    // between to catch it.
    QTimer::singleShot(0, [] { throw EPrinter(u"There is no default printer currently selected"); });
    // Due after the throwing timer, this one can run only if the loop has survived the exception;
    // QTRY_VERIFY keeps events going until then.
    QTimer::singleShot(20, [&later_ran] { later_ran = true; });
    QTRY_VERIFY(later_ran);
    QCOMPARE(boxes.shown().size(), size_t(1));
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("There is no default printer currently selected."));
}

void TestErrorReport::otherExceptionsAreReportedToo_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("std::exception") << 0 << "bad thing.";
    // std::bad_alloc is itself a std::exception; the fixed text shows that it is told apart and
    // its what() is not used.
    QTest::newRow("out of memory") << 1 << "Out of memory.";
    QTest::newRow("not an exception class") << 2 << "Unknown exception.";
}

void TestErrorReport::otherExceptionsAreReportedToo()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    ErrorBoxWatcher boxes;
    try {
        if (kind == 0)
            throw std::runtime_error("bad thing");
        if (kind == 1)
            throw std::bad_alloc();
        throw 42;
    } catch (...) {
        // HandleException is given no exception, so it has to be called inside the catch block,
        // while the thrown one is still the current exception.
        Application->HandleException(nullptr);
    }
    QCOMPARE(boxes.shown().size(), size_t(1));
    QCOMPARE(boxes.shown()[0].text, shown);
}

WERTYK_TEST_MAIN(TestErrorReport)
#include "test_error_report.moc"
