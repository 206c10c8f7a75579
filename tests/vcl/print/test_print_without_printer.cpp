// "Drukuj" on a system without a usable default printer (none named, or one
// named that is not installed): the exact error, and no print dialog shows.
#include "forms/Unit1.h"
#include "modal_answer.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"

#include <QMessageBox>
#include <QTest>

#include <memory>

class TestPrintWithoutPrinter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void executeThrowsBeforeAnyDialog_data();
    void executeThrowsBeforeAnyDialog();
    void drukujShowsTheErrorBoxOnly();
    void cleanupTestCase();

private:
    std::unique_ptr<TApplication> application_;
};

// CTest points CUPS_SERVER at a socket where no server listens.
void TestPrintWithoutPrinter::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("CUPS_SERVER"), "the test needs CUPS_SERVER set to a dead socket");
    application_ = std::make_unique<TApplication>();
    Application->SetTitle(u"Wertyk");
    Application->CreateForm(Form1);
}

void TestPrintWithoutPrinter::cleanupTestCase() { application_.reset(); }

void TestPrintWithoutPrinter::executeThrowsBeforeAnyDialog_data()
{
    QTest::addColumn<QByteArray>("named_default");
    QTest::newRow("the system names no default") << QByteArray();
    QTest::newRow("the default is not installed") << QByteArray("wertyk-no-such-queue");
}

void TestPrintWithoutPrinter::executeThrowsBeforeAnyDialog()
{
    QFETCH(QByteArray, named_default);
    if (named_default.isEmpty())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", named_default);
    ModalAnswer answer([](QWidget *modal) { modal->close(); });
    bool thrown = false;
    try {
        Form1->PrintDialog1->Execute();
    } catch (const EPrinter &e) {
        thrown = true;
        QCOMPARE(QString::fromStdU16String(e.Message()), u"There is no default printer currently selected");
    }
    QVERIFY(thrown);
    QCoreApplication::processEvents();
    QCOMPARE(answer.seen(), QStringList());
    qunsetenv("PRINTER");
}

// Through the menu item, as the user chooses it: the application object's
// error box is the one window that shows.
void TestPrintWithoutPrinter::drukujShowsTheErrorBoxOnly()
{
    QString shown_text;
    ModalAnswer answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shown_text = box->text();
        modal->close();
    });
    Form1->Drukuj1->Click();
    QCOMPARE(answer.seen(), QStringList{u"QMessageBox"_qs});
    QCOMPARE(shown_text, u"There is no default printer currently selected.");
}

QTEST_MAIN(TestPrintWithoutPrinter)
#include "test_print_without_printer.moc"
