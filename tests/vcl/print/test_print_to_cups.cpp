// "Drukuj" against a real CUPS server with two PDF queues (run through
// cups-fixture.sh): the whole document with its formatting goes to the
// chosen queue, which makes a PDF of every page; each dialog starts from the
// last confirmed choice; Cancel changes nothing and prints nothing.
//
// The text is read from the document as the server received it: the PDF
// queue's own PDF comes through PostScript and Ghostscript, which lose the
// characters of Qt's embedded font subsets (its pages look right, but
// pdftotext reads other characters).
#include "forms/Unit1.h"
#include "modal_answer.h"
#include "vcl/application.h"
#include "vcl/internal/form_window.h"
#include "vcl/internal/printer.h"
#include "vcl/internal/rich_edit_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

constexpr int kJobTimeoutMs = 60000;
const QString kHeading = u"Nagłówek"_qs;
const QString kBody = u"Zażółć gęślą jaźń: wydruk z edytora"_qs;
// Enough body lines for more than one page.
constexpr int kBodyLines = 120;

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The ids ("wertyk-pdf-a-1") of the server's jobs: "completed" or "all".
QStringList jobs(const QString &which)
{
    QStringList ids;
    for (const QString &line : run(u"lpstat"_qs, {u"-W"_qs, which, u"-o"_qs}).split(u'\n', Qt::SkipEmptyParts))
        ids << line.section(u' ', 0, 0);
    return ids;
}

QString jobNumber(const QString &job) { return job.section(u'-', -1); }

// The PDF that the queue wrote for `job`; the backend names it "...job_N.pdf".
QString queueOutputOf(const QString &job)
{
    const QDir folder(qEnvironmentVariable("WERTYK_PDF_DIR"));
    const QStringList files = folder.entryList({u"*job_"_qs + jobNumber(job) + u".pdf"_qs}, QDir::Files);
    return files.size() == 1 ? folder.filePath(files.front()) : QString();
}

// The document of `job` as the program sent it, which the server keeps.
QString sentDocumentOf(const QString &job)
{
    const QString path = QDir(qEnvironmentVariable("WERTYK_CUPS_SPOOL"))
                             .filePath(u"d%1-001"_qs.arg(jobNumber(job).toInt(), 5, 10, QChar(u'0')));
    return QFileInfo::exists(path) ? path : QString();
}

int pageCount(const QString &pdf)
{
    const QRegularExpression pages(uR"(^Pages:\s+(\d+)$)"_qs, QRegularExpression::MultilineOption);
    return pages.match(run(u"pdfinfo"_qs, {pdf})).captured(1).toInt();
}

// The height, in points, of the first word in the PDF that starts with `word`;
// 0 when there is none.
double wordHeight(const QString &pdf, const QString &word)
{
    const QString boxes = run(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    const QRegularExpression box(uR"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re"_qs
                                 + QRegularExpression::escape(word));
    const QRegularExpressionMatch match = box.match(boxes);
    return match.hasMatch() ? match.captured(2).toDouble() - match.captured(1).toDouble() : 0;
}

QComboBox *printerChoice(QWidget *dialog) { return dialog->findChild<QComboBox *>(u"printers"_qs); }

QSpinBox *copies(QWidget *dialog) { return dialog->findChild<QSpinBox *>(u"copies"_qs); }

// The choices of what to print that the dialog offers once its options are
// open, by the names that Qt's dialog gives them; "printAll missing" when
// those names are not Qt's any more.
QStringList rangesOffered(QWidget *dialog)
{
    if (!dialog->findChild<QRadioButton *>(u"printAll"_qs))
        return {u"printAll missing"_qs};
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text().endsWith(u">>"))
            button->click();
    QStringList offered;
    for (const char *name : {"printAll", "printRange", "pagesRadioButton", "printCurrentPage", "printSelection"}) {
        const auto *choice = dialog->findChild<QRadioButton *>(QLatin1StringView(name));
        if (choice && choice->isVisibleTo(dialog) && choice->isEnabled())
            offered << QLatin1StringView(name);
    }
    return offered;
}

// Presses a key where the dialog's focus is, as the user does.
void press(QWidget *dialog, Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, key);
}

} // namespace

class TestPrintToCups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheDocumentOnTheDefaultPrinter();
    void theNextDialogStartsFromTheLastChoice();
    void cancelChangesNothingAndPrintsNothing();
    void aJobThatCannotBeMadeIsReported();
    void cleanupTestCase();

private:
    // Chooses "Drukuj"; `answer` handles the print dialog, and any other
    // modal window is closed. Returns the windows that showed, in order: the
    // class names, and "QMessageBox: <text>" for message boxes.
    QStringList drukuj(const std::function<void(QWidget *)> &answer);
    // What the next dialog starts from: the chosen printer and the copies.
    QPair<QString, int> nextDialogStart();
    QString completedJobAfter(const QStringList &before);

    std::unique_ptr<TApplication> application_;
    QStringList queues_;
};

void TestPrintToCups::initTestCase()
{
    if (!qEnvironmentVariableIsSet("WERTYK_PDF_DIR"))
        QSKIP("needs the private CUPS server: run through cups-fixture.sh");
    queues_ = qEnvironmentVariable("WERTYK_PDF_QUEUES").split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(queues_.size(), 2);
    application_ = std::make_unique<TApplication>();
    Application->SetTitle(u"Wertyk");
    Application->CreateForm(Form1);

    QTextCursor cursor(&RichEditDocument::of(*Form1->RichEdit1));
    QTextCharFormat large;
    large.setFontPointSize(28);
    large.setFontWeight(QFont::Bold);
    cursor.insertText(kHeading, large);
    QTextCharFormat normal;
    normal.setFontPointSize(10);
    for (int line = 0; line < kBodyLines; ++line) {
        cursor.insertBlock();
        cursor.insertText(kBody, normal);
    }
}

void TestPrintToCups::cleanupTestCase() { application_.reset(); }

QStringList TestPrintToCups::drukuj(const std::function<void(QWidget *)> &answer)
{
    QStringList shown;
    ModalAnswer modal([&](QWidget *window) {
        if (qobject_cast<QPrintDialog *>(window)) {
            shown << u"QPrintDialog"_qs;
            answer(window);
        } else {
            const auto *box = qobject_cast<QMessageBox *>(window);
            shown << (box ? u"QMessageBox: "_qs + box->text() : QString::fromLatin1(window->metaObject()->className()));
            window->close();
        }
    });
    Form1->Drukuj1->Click();
    return shown;
}

QPair<QString, int> TestPrintToCups::nextDialogStart()
{
    QPair<QString, int> start;
    drukuj([&](QWidget *dialog) {
        start = {printerChoice(dialog)->currentText(), copies(dialog)->value()};
        press(dialog, Qt::Key_Escape);
    });
    return start;
}

QString TestPrintToCups::completedJobAfter(const QStringList &before)
{
    QStringList added;
    const auto newJobs = [&] {
        added = jobs(u"completed"_qs);
        for (const QString &job : before)
            added.removeAll(job);
        return added;
    };
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!newJobs().isEmpty(), kJobTimeoutMs); }();
    return added.size() == 1 ? added.front() : QString();
}

void TestPrintToCups::printsTheDocumentOnTheDefaultPrinter()
{
    const QStringList before = jobs(u"all"_qs);
    QStringList offered;
    QString start;
    QStringList ranges_offered;
    bool collates = true;
    QRect frame;
    const QStringList seen = drukuj([&](QWidget *dialog) {
        QComboBox *printers = printerChoice(dialog);
        for (int i = 0; i < printers->count(); ++i)
            offered << printers->itemText(i);
        start = printers->currentText();
        const auto *collate = dialog->findChild<QCheckBox *>(u"collate"_qs);
        collates = !collate || collate->isChecked();
        frame = dialog->frameGeometry();
        ranges_offered = rangesOffered(dialog);
        press(dialog, Qt::Key_Return);
    });
    QCOMPARE(seen, QStringList{u"QPrintDialog"_qs});
    QCOMPARE(start, queues_[0]);
    QVERIFY2(!collates, "the dialog opened with Collate ticked (or Qt's box is not named \"collate\" any more)");
    // On the main window's monitor, centred across it, a third of the way down.
    const QRect area = FormWindow::of(*Form1).screen()->availableGeometry();
    QCOMPARE(frame.topLeft(),
             QPoint(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 3));
    // Printers only: no entry that prints to a file of the dialog's own.
    QCOMPARE(offered, queues_);
    // The whole document, with no choice of pages, selection or current page.
    QCOMPARE(ranges_offered, QStringList());
    QCOMPARE(Printer()->Device().printRange(), QPrinter::AllPages);

    const QString job = completedJobAfter(before);
    QVERIFY2(job.startsWith(queues_[0] + u'-'), qPrintable(job));
    const QString sent = sentDocumentOf(job);
    QVERIFY2(!sent.isEmpty(), qPrintable(u"the server kept no document of "_qs + job));
    const QString text = run(u"pdftotext"_qs, {sent, u"-"_qs});
    QVERIFY2(text.contains(kHeading), qPrintable(text.left(500)));
    QCOMPARE(text.count(kBody), kBodyLines);
    // The formats came along: the 28-point heading stands well above the
    // 10-point body.
    const double heading_height = wordHeight(sent, kHeading);
    const double body_height = wordHeight(sent, kBody.section(u' ', 0, 0));
    QVERIFY2(body_height > 0 && heading_height > 2 * body_height,
             qPrintable(QString::asprintf("heading %.1f pt, body %.1f pt", heading_height, body_height)));

    const QString printed = queueOutputOf(job);
    QVERIFY2(!printed.isEmpty(), qPrintable(u"the PDF queue wrote no PDF for "_qs + job));
    QVERIFY(pageCount(sent) > 1);
    QCOMPARE(pageCount(printed), pageCount(sent));
}

void TestPrintToCups::theNextDialogStartsFromTheLastChoice()
{
    const QStringList before = jobs(u"all"_qs);
    drukuj([&](QWidget *dialog) {
        QComboBox *printers = printerChoice(dialog);
        printers->setCurrentIndex(printers->findText(queues_[1]));
        copies(dialog)->setValue(2);
        press(dialog, Qt::Key_Return);
    });
    const QString job = completedJobAfter(before);
    QVERIFY2(job.startsWith(queues_[1] + u'-'), qPrintable(job));
    QCOMPARE(Printer()->Device().printerName(), queues_[1]);
    QCOMPARE(Printer()->Device().copyCount(), 2);
    QCOMPARE(nextDialogStart(), qMakePair(queues_[1], 2));
}

void TestPrintToCups::cancelChangesNothingAndPrintsNothing()
{
    const QStringList before = jobs(u"all"_qs);
    {
        ModalAnswer modal([&](QWidget *dialog) {
            QComboBox *printers = printerChoice(dialog);
            printers->setCurrentIndex(printers->findText(queues_[0]));
            copies(dialog)->setValue(5);
            press(dialog, Qt::Key_Escape);
        });
        QVERIFY(!Form1->PrintDialog1->Execute());
        QCOMPARE(modal.seen(), QStringList{u"QPrintDialog"_qs});
    }
    // Printing hands the job to the server before Execute returns, so a job
    // of this dialog would be listed by now.
    QCOMPARE(jobs(u"all"_qs), before);
    QCOMPARE(Printer()->Device().printerName(), queues_[1]);
    QCOMPARE(Printer()->Device().copyCount(), 2);
    QCOMPARE(nextDialogStart(), qMakePair(queues_[1], 2));
}

// The print engine writes the job to a temporary file before handing it to
// the server; where it cannot, the error box says so and no job is made.
void TestPrintToCups::aJobThatCannotBeMadeIsReported()
{
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QDir::current().filePath(u"no-such-folder"_qs).toLocal8Bit());
    const QStringList before = jobs(u"all"_qs);
    const QStringList seen = drukuj([](QWidget *dialog) { press(dialog, Qt::Key_Return); });
    if (temp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temp);
    QCOMPARE(seen,
             (QStringList{u"QPrintDialog"_qs, u"QMessageBox: The document could not be sent to the printer."_qs}));
    QCOMPARE(jobs(u"all"_qs), before);
}

QTEST_MAIN(TestPrintToCups)
#include "test_print_to_cups.moc"
