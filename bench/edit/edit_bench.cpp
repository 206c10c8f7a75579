// Times everyday editing actions in the main window on large plain-text
// documents opened through its Open path: one character typed at the top,
// the middle and the end, Enter at the top, Ctrl+End and dragging the scroll
// bar to the bottom right after opening, and Select All followed by Copy.
// Each action is timed until its events, the repaint included, have been
// handled, which is what holds up the user. The same keystrokes in a bare
// QPlainTextEdit (the widget FeatherPad edits in) over the same text are
// timed beside them in the same run, with the ratios.
//
// Goals: a keystroke well under 50 ms at any place of a 10 or 50 MB
// document; Select All + Copy of 50 MB well under a second; no action
// blocking for seconds.
//
// Usage: edit_bench [--no-peer] [MEGABYTES...]   (default: 1 10 50)
// Runs on any Qt platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "bench/support/polish_lines.h"
#include "forms/Unit1.h"
#include "vcl/application.h"
#include "vcl/internal/form_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 5;

// Runs `work`, then every event it left behind; returns the time in ms.
double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of `kRuns` timings of `work`; `before` runs untimed ahead of
// each, its events handled.
double medianMs(const std::function<void()> &work, const std::function<void()> &before)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        before();
        QApplication::processEvents();
        times.push_back(msOf(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// About `bytes` bytes of lines of Polish words, some sixty characters each.
QByteArray documentText(qint64 bytes) { return polishLines(bytes, 14); }

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void typeX(QWidget *target) { sendKey(target, Qt::Key_X, Qt::NoModifier, u"x"_qs); }

// Runs the event loop until the last paragraph of `document` is laid out
// (the editor lays a document out in order, a step at each pass of the
// loop); returns the longest single pass in ms.
double waitForLayout(const QTextDocument &document)
{
    const QTextBlock last = document.lastBlock();
    double longest = 0;
    while (last.layout()->lineCount() == 0) {
        QElapsedTimer step;
        step.start();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
    }
    return longest;
}

struct Keystrokes {
    double top = 0;
    double middle = 0;
    double end = 0;
    double enter = 0;
    double ctrl_end = 0; // right after the text was set
};

// The same keystrokes in a bare QPlainTextEdit showing `text`.
Keystrokes peerKeystrokes(const QString &text)
{
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();
    Keystrokes figures;
    edit.setPlainText(text);
    QApplication::processEvents();
    figures.ctrl_end = msOf([&] { sendKey(&edit, Qt::Key_End, Qt::ControlModifier); });
    const auto at = [&](int position) {
        return [&edit, position] {
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(position);
            edit.setTextCursor(cursor);
        };
    };
    const int length = edit.document()->characterCount() - 1;
    figures.top = medianMs([&] { typeX(&edit); }, at(0));
    figures.middle = medianMs([&] { typeX(&edit); }, at(length / 2));
    figures.end = medianMs([&] { typeX(&edit); }, at(edit.document()->characterCount() - 1));
    figures.enter = medianMs([&] { sendKey(&edit, Qt::Key_Return); }, at(0));
    return figures;
}

class Bench {
public:
    explicit Bench(bool with_peer) : with_peer_(with_peer)
    {
        Application->CreateForm(form_);
        form_->Show();
        QApplication::processEvents();
        editor_ = FormWindow::of(*form_).findChild<QTextEdit *>();
    }

    void run(int megabytes)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"document.txt"_qs);
        const QByteArray text = documentText(qint64(megabytes) << 20);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();

        Keystrokes ours;
        const double open = msOf([&] { load(path); });
        ours.ctrl_end = msOf([&] { sendKey(editor_, Qt::Key_End, Qt::ControlModifier); });
        const bool end_shown = caretShown();
        load(path);
        const double scroll_end = msOf([&] {
            QScrollBar *bar = editor_->verticalScrollBar();
            bar->setValue(bar->maximum());
        });
        load(path);
        double longest_step = 0;
        const double background = msOf([&] { longest_step = waitForLayout(*editor_->document()); });

        const int length = int(form_->RichEdit1->Text().size());
        ours.top = medianMs([&] { typeX(editor_); }, at(0));
        ours.middle = medianMs([&] { typeX(editor_); }, at(length / 2));
        ours.end = medianMs([&] { typeX(editor_); }, at(int(form_->RichEdit1->Text().size())));
        ours.enter = medianMs([&] { sendKey(editor_, Qt::Key_Return); }, at(0));
        const double copy = msOf([&] {
            form_->RichEdit1->SelectAll();
            form_->RichEdit1->CopyToClipboard();
        });

        std::printf("%d MB (%d characters)\n", megabytes, length);
        std::printf("  Open                                  %9.1f ms\n", open);
        std::printf("  scroll bar to the bottom after Open   %9.1f ms\n", scroll_end);
        std::printf("  background layout after Open          %9.1f ms   (longest step %.1f ms)\n", background,
                    longest_step);
        std::printf("  Select All + Copy                     %9.1f ms\n", copy);
        std::optional<Keystrokes> peer;
        if (with_peer_)
            peer = peerKeystrokes(QString::fromUtf8(text));
        const auto line = [&](const char *what, double ms, double Keystrokes::*field) {
            std::printf("  %-37s %9.1f ms", what, ms);
            if (peer)
                std::printf("   QPlainTextEdit %9.1f ms   ratio %.2f", (*peer).*field, ms / ((*peer).*field));
            std::printf("\n");
        };
        line("one character typed at the top", ours.top, &Keystrokes::top);
        line("one character typed in the middle", ours.middle, &Keystrokes::middle);
        line("one character typed at the end", ours.end, &Keystrokes::end);
        line("Enter at the top", ours.enter, &Keystrokes::enter);
        line("Ctrl+End right after Open", ours.ctrl_end, &Keystrokes::ctrl_end);
        std::printf("  caret in view after that Ctrl+End     %9s\n", end_shown ? "yes" : "no");
        std::fflush(stdout);
    }

private:
    void load(const QString &path) { form_->RichEdit1->Lines()->LoadFromFile(path.toStdU16String()); }

    std::function<void()> at(int position)
    {
        return [this, position] { form_->RichEdit1->SetSelStart(position); };
    }

    bool caretShown() const { return editor_->viewport()->rect().intersects(editor_->cursorRect()); }

    bool with_peer_;
    TForm1 *form_ = nullptr;
    QTextEdit *editor_ = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication qt(argc, argv);
    TApplication application;
    bool with_peer = true;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--no-peer")
            with_peer = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1, 10, 50};
    Bench bench(with_peer);
    for (int megabytes : sizes)
        bench.run(megabytes);
    return 0;
}
