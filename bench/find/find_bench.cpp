// Times the find handler on large documents: the main window loads a plain
// text file of the given size through its Open path, the Find dialog's find
// button is pressed for a word that occurs only at the very end, and the
// time of that press is printed beside memmem over the same UTF-16 text and
// `grep -c -F` over the same file, with the ratios. A press right after one
// character typed at the top of the document is timed too.
//
// Goals: a press within 3 times memmem; a press after typing within 2 times
// a press.
//
// Usage: find_bench [MEGABYTES...]   (default: 10 50)
// Runs on any Qt platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "bench/support/key_presses.h"
#include "bench/support/polish_lines.h"
#include "bench/support/spread.h"
#include "editor/editor_layout.h"
#include "forms/Unit1.h"
#include "vcl/application.h"
#include "vcl/internal/form_window.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The word searched for; the generated text never contains it elsewhere.
const char kNeedle[] = "Zakonczenie";
constexpr int kRuns = 5;

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median time of `kRuns` calls of `work`, in milliseconds; `before`, when
// given, runs untimed ahead of each call.
double medianMs(const std::function<void()> &work, const std::function<void()> &before = {})
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(std::move(times));
}

// Writes about `bytes` bytes of lines of Polish words, then the needle.
void writeDocument(const QString &path, qint64 bytes)
{
    QByteArray text = polishLines(bytes, 10);
    text += kNeedle;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

double grepMs(const QString &path)
{
    return medianMs([&] {
        QProcess grep;
        grep.start("grep", {"-c", "-F", kNeedle, path});
        if (!grep.waitForFinished(60000) || grep.exitCode() != 0)
            qFatal("grep failed on %s", qPrintable(path));
    });
}

double memmemMs(const String &text)
{
    const String wanted = QString(kNeedle).toStdU16String();
    return medianMs([&] {
        const void *hit = memmem(text.data(), text.size() * 2, wanted.data(), wanted.size() * 2);
        if (!hit)
            qFatal("memmem found nothing");
    });
}

class Bench {
public:
    Bench()
    {
        Application->CreateForm(form_);
        form_->Show();
        QApplication::processEvents();
        editor_ = FormWindow::of(*form_).findChild<QTextEdit *>();
    }

    void run(int megabytes)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("document.txt");
        writeDocument(path, qint64(megabytes) << 20);
        form_->Znajd1->Click();
        dialog()->findChild<QLineEdit *>()->setText(kNeedle);

        // Right after loading, a press lays out the paragraphs it scrolls
        // to, at the very end.
        const double loading = msOf([&] { load(path); });
        const double index = msOf([&] { form_->RichEdit1->Text(); });
        const double first = msOf([&] { pressAndCheck(); });

        // Given time, the editor lays out what is near the view in the
        // background.
        load(path);
        int longest_step = 0;
        const double layout = msOf([&] { longest_step = waitForLayout(); });
        const double laid_out = msOf([&] { pressAndCheck(); });

        const double press = medianMs([&] { pressAndCheck(); });
        const double mem = memmemMs(form_->RichEdit1->Text());
        const double grep = grepMs(path);
        const double typing = medianMs([&] { typeAtTop(); });
        const double after_typing = medianMs([&] { pressAndCheck(); }, [&] { typeAtTop(); });

        std::printf("%d MB (%zu characters)\n", megabytes, form_->RichEdit1->Text().size());
        std::printf("  load through Open                %9.1f ms\n", loading);
        std::printf("  first Text() after loading       %9.1f ms\n", index);
        std::printf("  first press right after that     %9.1f ms   (the editor lays out only what it shows)\n", first);
        std::printf("  background layout after loading %9.1f ms   (longest event step %d ms)\n", layout, longest_step);
        std::printf("  first press after it            %9.1f ms\n", laid_out);
        std::printf("  press, match at the end          %9.1f ms\n", press);
        std::printf("  memmem over the same text        %9.1f ms   press / memmem = %.2f (goal <= 3)\n", mem,
                    press / mem);
        std::printf("  grep -c -F on the same file      %9.1f ms   press / grep = %.2f\n", grep, press / grep);
        std::printf("  typing one character at the top  %9.1f ms\n", typing);
        std::printf("  press right after it             %9.1f ms   after typing / press = %.2f (goal <= 2)\n",
                    after_typing, after_typing / press);
        std::fflush(stdout);
    }

private:
    QDialog *dialog() const { return FormWindow::of(*form_).findChild<QDialog *>(); }

    void load(const QString &path) { form_->RichEdit1->Lines()->LoadFromFile(path.toStdU16String()); }

    // Runs the event loop until the editor's layout has no background work
    // left (a step at each pass of the loop); returns the longest single
    // pass in ms.
    int waitForLayout()
    {
        const auto *layout = qobject_cast<const EditorLayout *>(editor_->document()->documentLayout());
        int longest = 0;
        while (layout && layout->hasBackgroundWork()) {
            QElapsedTimer step;
            step.start();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longest = std::max(longest, int(step.elapsed()));
        }
        return longest;
    }

    // One press from the top; the match must be the needle at the very end.
    void pressAndCheck()
    {
        form_->RichEdit1->SetSelStart(0);
        QPushButton *find = nullptr;
        for (QPushButton *button : dialog()->findChildren<QPushButton *>())
            if (button->isDefault())
                find = button;
        find->click();
        const int length = int(std::strlen(kNeedle));
        if (form_->RichEdit1->SelLength() != length
            || form_->RichEdit1->SelStart() != int(form_->RichEdit1->Text().size()) - length)
            qFatal("the press did not select the needle at the end");
    }

    void typeAtTop()
    {
        form_->RichEdit1->SetSelStart(0);
        sendKey(editor_, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    }

    TForm1 *form_ = nullptr;
    QTextEdit *editor_ = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication qt(argc, argv);
    TApplication application;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10, 50};
    Bench bench;
    for (int megabytes : sizes)
        bench.run(megabytes);
    return 0;
}
