// "Wyswietl pomoc": the desktop's opener is asked to open "edit.hlp" of the
// current folder at the moment of the click, by its absolute path as one
// argument and never through a shell, whatever the folder's name holds; the
// program shows nothing, whether the file exists or not.
//
// A recording xdg-open comes first on PATH. Qt's offscreen platform has no
// desktop services, so CTest runs this test on a private X server.
#include "tests/support/main_form.h"
#include "tests/support/test_application.h"
#include "tests/support/typing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensEditHlpOfTheCurrentFolder_data();
    void opensEditHlpOfTheCurrentFolder();

private:
    // The arguments the recording opener got on its last run; waits for it.
    QStringList waitForOpenerArguments();

    QTemporaryDir work_;
    QString record_;
    QString start_folder_;
    std::unique_ptr<MainForm> main_;
};

void TestHelp::initTestCase()
{
    QVERIFY(work_.isValid());
    QVERIFY2(QGuiApplication::platformName() != u"offscreen"_qs,
             "the offscreen platform never runs xdg-open: run the test through with-private-display.sh");
    const QString bin = work_.filePath(u"bin"_qs);
    QVERIFY(QDir().mkpath(bin));
    record_ = work_.filePath(u"opened"_qs);
    QFile opener(bin + u"/xdg-open"_qs);
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // Each argument ends in a NUL; the record appears whole or not at all.
    opener.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record_.toUtf8() + ".new' && mv '" + record_.toUtf8()
                 + ".new' '" + record_.toUtf8() + "'\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    start_folder_ = QDir::currentPath();
    main_ = std::make_unique<MainForm>();
}

void TestHelp::cleanupTestCase()
{
    main_.reset();
    QDir::setCurrent(start_folder_);
}

QStringList TestHelp::waitForOpenerArguments()
{
    if (!QTest::qWaitFor([&] { return QFile::exists(record_); }, 10000))
        return {u"(the opener did not run)"_qs};
    QFile file(record_);
    if (!file.open(QIODevice::ReadOnly))
        return {u"(unreadable record)"_qs};
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    arguments.removeLast(); // behind the last NUL
    file.remove();
    return arguments;
}

void TestHelp::opensEditHlpOfTheCurrentFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("help_exists");
    QTest::newRow("plain name, no help file") << u"help"_qs << false;
    QTest::newRow("plain name, help file") << u"help2"_qs << true;
    QTest::newRow("blanks") << u"my help folder"_qs << true;
    QTest::newRow("shell characters") << u"a; $(touch injected) `touch injected` 'q' \"d\" & | * ?"_qs << false;
    QTest::newRow("Polish letters") << u"Pomoc żółw"_qs << true;
}

void TestHelp::opensEditHlpOfTheCurrentFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, help_exists);
    const QString path = work_.filePath(folder);
    QVERIFY(QDir().mkpath(path));
    if (help_exists) {
        QFile help(path + u"/edit.hlp"_qs);
        QVERIFY(help.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir::setCurrent(path));
    TForm1 &form = main_->form();
    form.RichEdit1->Lines()->Clear();
    typeText(&main_->editor(), u"unchanged"_qs);

    form.Wy1->Click();
    const QStringList arguments = waitForOpenerArguments();
    QCOMPARE(arguments.size(), 1);
    const QUrl url(arguments.front());
    QVERIFY2(url.isLocalFile(), qPrintable(arguments.front()));
    QCOMPARE(url.toLocalFile(), QDir(path).absoluteFilePath(u"edit.hlp"_qs));

    QVERIFY(!QFile::exists(path + u"/injected"_qs));
    QVERIFY(!QFile::exists(start_folder_ + u"/injected"_qs));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(form.RichEdit1->Text(), u"unchanged");
}

WERTYK_TEST_MAIN(TestHelp)
#include "test_help.moc"
