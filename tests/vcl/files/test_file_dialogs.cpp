// The Open and Save dialogs driven as a user drives them: the name typed
// into the dialog's field, then Enter (or Escape).
#include "file_test_support.h"
#include "vcl/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// What the user does in the dialog once it shows: `keys` typed into the
// field that has the focus, then `final_key`. The dialog as it was found
// goes to `seen` (for checks of its settings), and the text its name field
// proposed before typing to `proposed`.
struct UserAction {
    explicit UserAction(QString typed = {}, Qt::Key key = Qt::Key_Return) : keys(std::move(typed)), final_key(key) { }
    QString keys;
    Qt::Key final_key;
    QString proposed;
    QString focus;  // the class of the widget that had the focus
    QString folder; // the folder the dialog showed
    bool found = false;
    bool native = true;
    bool resizable = false;
    bool overwrite_question = true;
    QStringList filters;
    QString probe;      // a file of the folder shown, whose type to read
    QString probe_type; // the type the dialog's list gives it
};

void actWhenShown(UserAction &action, int attempts = 200)
{
    QTimer::singleShot(10, [&action, attempts] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Wait until the dialog is up and has put the focus where the user
        // types, as a user waits for it.
        QWidget *focus = QApplication::focusWidget();
        if (!dialog || !qobject_cast<QLineEdit *>(focus) || !dialog->isAncestorOf(focus)) {
            action.focus = focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName()
                                 : u"nothing"_qs;
            if (attempts > 0) {
                actWhenShown(action, attempts - 1);
                return;
            }
            // Never ready: close whatever shows, so that the test fails
            // rather than waits.
            qWarning() << "no file dialog ready; modal:" << QApplication::activeModalWidget()
                       << "focus:" << action.focus;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *shown = qobject_cast<QDialog *>(window); shown && shown->isVisible())
                    shown->reject();
            }
            return;
        }
        action.found = true;
        action.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        action.resizable = dialog->isSizeGripEnabled();
        action.overwrite_question = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        action.filters = dialog->nameFilters();
        auto *field = static_cast<QLineEdit *>(focus);
        action.proposed = field->text();
        action.folder = dialog->directory().absolutePath();
        if (!action.probe.isEmpty()) {
            // The list learns each file's type in the background.
            const auto *model = dialog->findChild<QFileSystemModel *>();
            const auto typeShown = [&] { return model ? model->type(model->index(action.probe)) : u"no list"_qs; };
            if (!QTest::qWaitFor([&] { return !typeShown().isEmpty(); }))
                qWarning() << "the list named no type for" << action.probe;
            action.probe_type = typeShown();
        }
        if (!action.keys.isEmpty()) {
            field->selectAll();
            QTest::keyClicks(field, action.keys);
        }
        QTest::keyClick(field, action.final_key);
        // A completion list may take the first Enter; a user presses again.
        if (dialog->isVisible() && action.final_key == Qt::Key_Return)
            QTest::keyClick(field, Qt::Key_Return);
    });
}

std::unique_ptr<TFileDialog> fileDialog(bool save)
{
    if (save)
        return std::make_unique<TSaveDialog>(nullptr);
    return std::make_unique<TOpenDialog>(nullptr);
}

bool execute(TFileDialog &dialog, UserAction &action)
{
    actWhenShown(action);
    const bool result = dialog.Execute();
    // A second modal window (a question) would have kept Execute() waiting
    // until the test's timeout; none may remain either.
    return result && !QApplication::activeModalWidget();
}

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void acceptsTypedNames_data();
    void acceptsTypedNames();
    void settings_data();
    void settings();
    void cancelChangesNothing();
    void proposesTheLastName();
    void eachDialogKeepsItsOwnName();
    void nothingWatchesTheFolderOnceClosed_data();
    void nothingWatchesTheFolderOnceClosed();
    void opensInTheFolderLastShown();
    void namesTypesWithoutReadingFiles();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString previous_dir_;
};

void TestFileDialogs::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(writeBytes(dir_->filePath(u"existing.rtf"_qs), "old"));
    previous_dir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestFileDialogs::cleanup()
{
    QDir::setCurrent(previous_dir_);
    dir_.reset();
}

void TestFileDialogs::acceptsTypedNames_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");    // "@" stands for the test's folder
    QTest::addColumn<QString>("expected"); // relative to the folder the dialog shows
    for (bool save : {false, true}) {
        const char *kind = save ? "save" : "open";
        QTest::addRow("%s: existing file by full path", kind) << save << "@/existing.rtf"
                                                              << "@/existing.rtf";
        QTest::addRow("%s: missing file", kind) << save << "@/new file.txt"
                                                << "@/new file.txt";
        QTest::addRow("%s: relative name", kind) << save << "relative"
                                                 << "relative";
        QTest::addRow("%s: file in a missing folder", kind) << save << "@/nowhere/doc.rtf"
                                                            << "@/nowhere/doc.rtf";
    }
}

void TestFileDialogs::acceptsTypedNames()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    typed.replace(u"@"_qs, dir_->path());
    expected.replace(u"@"_qs, dir_->path());
    const std::unique_ptr<TFileDialog> dialog = fileDialog(save);
    UserAction action{typed};
    QVERIFY2(execute(*dialog, action), qPrintable(action.focus));
    QCOMPARE(QString::fromStdU16String(dialog->FileName()), QDir(action.folder).filePath(expected));
    // Choosing a name writes nothing.
    QCOMPARE(fileBytes(dir_->filePath(u"existing.rtf"_qs)), QByteArray("old"));
}

void TestFileDialogs::settings_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestFileDialogs::settings()
{
    QFETCH(bool, save);
    const std::unique_ptr<TFileDialog> dialog = fileDialog(save);
    UserAction action{QString(), Qt::Key_Escape};
    actWhenShown(action);
    QVERIFY(!dialog->Execute());
    QVERIFY(action.found);
    QVERIFY(!action.native);
    QVERIFY(action.resizable);
    QVERIFY(!action.overwrite_question);
    QVERIFY(action.filters.size() <= 1);
    QVERIFY(action.filters.isEmpty() || action.filters.front().contains(u"*"_qs));
}

void TestFileDialogs::cancelChangesNothing()
{
    TOpenDialog dialog(nullptr);
    dialog.SetFileName(str(dir_->filePath(u"existing.rtf"_qs)));
    UserAction action{dir_->filePath(u"other.rtf"_qs), Qt::Key_Escape};
    actWhenShown(action);
    QVERIFY(!dialog.Execute());
    QCOMPARE(QString::fromStdU16String(dialog.FileName()), dir_->filePath(u"existing.rtf"_qs));
}

void TestFileDialogs::proposesTheLastName()
{
    TSaveDialog dialog(nullptr);
    UserAction first{dir_->filePath(u"chosen.rtf"_qs)};
    QVERIFY(execute(dialog, first));
    // Enter at once confirms what the dialog proposes: the last name.
    UserAction second;
    QVERIFY(execute(dialog, second));
    QCOMPARE(second.proposed, u"chosen.rtf"_qs);
    QCOMPARE(QString::fromStdU16String(dialog.FileName()), dir_->filePath(u"chosen.rtf"_qs));
}

void TestFileDialogs::eachDialogKeepsItsOwnName()
{
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    UserAction opening{dir_->filePath(u"existing.rtf"_qs)};
    QVERIFY(execute(open, opening));
    UserAction saving{QString(), Qt::Key_Escape};
    actWhenShown(saving);
    QVERIFY(!save.Execute());
    QVERIFY(saving.found);
    QCOMPARE(saving.proposed, QString());
    QVERIFY(save.FileName().empty());
}

void TestFileDialogs::nothingWatchesTheFolderOnceClosed_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("key");
    QTest::newRow("open, confirmed") << false << int(Qt::Key_Return);
    QTest::newRow("open, cancelled") << false << int(Qt::Key_Escape);
    QTest::newRow("save, confirmed") << true << int(Qt::Key_Return);
}

// A file-system model left alive after the dialog closes goes on reading
// and watching the folder, so that the program never goes idle.
void TestFileDialogs::nothingWatchesTheFolderOnceClosed()
{
    QFETCH(bool, save);
    QFETCH(int, key);
    const std::unique_ptr<TFileDialog> dialog = fileDialog(save);
    UserAction action{dir_->filePath(u"existing.rtf"_qs), Qt::Key(key)};
    actWhenShown(action);
    dialog->Execute();
    QVERIFY(action.found);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QVERIFY2(!qobject_cast<QFileDialog *>(window), "a file dialog outlives its showing");
        QVERIFY(window->findChildren<QFileSystemModel *>().isEmpty());
    }
}

void TestFileDialogs::opensInTheFolderLastShown()
{
    QVERIFY(QDir(dir_->path()).mkdir(u"sub"_qs));
    const QString folder = dir_->filePath(u"sub"_qs);
    TOpenDialog dialog(nullptr);
    UserAction first{folder + u"/chosen.rtf"_qs};
    QVERIFY(execute(dialog, first));
    dialog.SetFileName(String());
    UserAction second{QString(), Qt::Key_Escape};
    actWhenShown(second);
    QVERIFY(!dialog.Execute());
    QVERIFY(second.found);
    QCOMPARE(second.folder, folder);
}

// Reading a file to learn its type blocks for good on some files (such as
// /proc/kmsg), and the program with it. A file whose name says nothing but
// whose bytes are a PDF's shows whether the list looked inside.
void TestFileDialogs::namesTypesWithoutReadingFiles()
{
    const QString report = dir_->filePath(u"report"_qs);
    QVERIFY(writeBytes(report, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"));
    QVERIFY(QMimeDatabase().mimeTypeForFile(report).inherits(u"application/pdf"_qs));
    TOpenDialog dialog(nullptr);
    UserAction action{QString(), Qt::Key_Escape};
    action.probe = report;
    actWhenShown(action);
    QVERIFY(!dialog.Execute());
    QVERIFY(action.found);
    QVERIFY(!action.probe_type.isEmpty());
    QVERIFY2(!action.probe_type.contains(u"PDF"_qs, Qt::CaseInsensitive), qPrintable(action.probe_type));
}

QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
