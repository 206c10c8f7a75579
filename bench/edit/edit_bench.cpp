// Times what a user waits for in the main window on large documents of
// every shape (see bench/support/document_shapes.h), each opened through
// the Open command's path (Lines->LoadFromFile): the open until the text is
// drawn, and the time the rest of the text then takes to come in while the
// event loop runs (document_loader.h); the background layout that follows, its time, the processor time
// it takes and its longest step; the memory the open and the background
// layout take at their peak, above what the process held before (the
// editor emptied), in all and a character; then, after the background
// layout and again right after a second open, one character typed at the
// top, the middle and the end, Enter at the top, the middle and the end,
// Backspace at the top, joining the first two paragraphs, in the middle and
// at the end, Right, Down and End in the middle (Right also just after
// typing there, the first move after an edit), Page Down, Ctrl+End and the
// scroll bar dragged to the bottom, each the median and the worst of --runs tries,
// timed until its events and the repaint are handled; keys pressed while a
// third open is still loading (see keysWhileLoading()); Select All + Copy;
// the process's peak memory. A bare QPlainTextEdit over the same text types
// beside it with --peer.
//
// Left out: the Open dialog itself and the program's start (bench/open
// times whole programs from their launch). The memory is the resident set
// of Linux (the peak is reset through /proc/self/clear_refs), so it counts
// what the allocator keeps of memory freed, and nothing swapped out.
//
// Goals: every keystroke, scroll and jump under 16 ms at every size and
// shape; Select All + Copy of 50 MB under 0.3 s.
//
// With --open-copy only the open, Select All + Copy right after it and the
// peak memory are measured, with no keystrokes and no wait for the
// background layout.
//
// Usage: edit_bench [--runs N] [--shapes lines,long-lines,paragraph,word,runs]
//                   [--no-wrap] [--peer] [--open-copy] [MEGABYTES...]
//                   (default: 1 10)
// Runs on any Qt platform; QT_QPA_PLATFORM=offscreen needs no display.

#include "bench/support/document_shapes.h"
#include "bench/support/key_presses.h"
#include "bench/support/process_figures.h"
#include "bench/support/spread.h"
#include "editor/document_loader.h"
#include "editor/editor_layout.h"
#include "editor/rich_edit_widget.h"
#include "forms/Unit1.h"
#include "vcl/application.h"
#include "vcl/internal/form_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs `work`, then every event it left behind; returns the time in ms.
double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// `runs` timings of `work`, each after `before` and its events, untimed.
Spread spreadOf(int runs, const std::function<void()> &work, const std::function<void()> &before)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        before();
        QApplication::processEvents();
        times.push_back(msOf(work));
    }
    return ::spreadOf(std::move(times));
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The memory the process holds now, with its peak reset to it.
double residentNow()
{
    malloc_trim(0);
    QFile clear(u"/proc/self/clear_refs"_qs);
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the peak memory through /proc/self/clear_refs");
    clear.close();
    return statusBytes("VmRSS");
}

class Bench {
public:
    Bench(int runs, bool peer, bool wrap, bool keys) : runs_(runs), peer_(peer), keys_(keys)
    {
        Application->CreateForm(form_);
        form_->Show();
        if (!wrap)
            form_->RichEdit1->SetWordWrap(false);
        QApplication::processEvents();
        editor_ = FormWindow::of(*form_).findChild<RichEditWidget *>();
    }

    void run(const DocumentShape &shape, double megabytes)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"document."_qs + QLatin1String(shape.extension));
        const QByteArray bytes = shape.make(qint64(megabytes * (1 << 20)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();

        form_->RichEdit1->Lines()->Clear();
        QApplication::processEvents();
        const double before = residentNow();
        const double open = msOf([&] {
            load(path);
            editor_->viewport()->repaint();
        });
        const double rest = msOf([&] { waitForText(); });
        const int length = editor_->document()->characterCount() - 1;
        std::printf("%s, %g MB (%d characters)\n", shape.what, megabytes, length);
        std::printf("  Open until drawn                      %9.1f ms\n", open);
        std::printf("  then the rest of the text, in slices  %9.1f ms\n", rest);
        if (keys_) {
            double longest_step = 0;
            const double processor = processorSeconds();
            const double background = msOf([&] { longest_step = waitForLayout(); });
            std::printf(
                "  background layout after Open          %9.1f ms   (%.2f s of processor, longest step %.1f ms)\n",
                background, processorSeconds() - processor, longest_step);
            const double peak = statusBytes("VmHWM") - before;
            std::printf("  memory of the open and background     %9.1f MB   (%.2f bytes a character)\n", peak / 1e6,
                        peak / length);
            actions("after the background layout");
            load(path);
            editor_->viewport()->repaint();
            actions("right after a second Open");
            keysWhileLoading(path);
        }
        const double copy = msOf([&] {
            form_->RichEdit1->SelectAll();
            form_->RichEdit1->CopyToClipboard();
        });
        std::printf("  Select All + Copy                     %9.1f ms\n", copy);
        if (peer_ && shape.extension == QLatin1String("txt"))
            peerKeystrokes(QString::fromUtf8(bytes));
        std::printf("  peak memory of the process so far     %9ld MB\n", peakMegabytes());
        std::fflush(stdout);
    }

private:
    void actions(const char *when)
    {
        std::printf("  %s (median / worst of %d):\n", when, runs_);
        const auto line = [](const char *what, Spread spread) {
            std::printf("    %-35s %9.1f / %9.1f ms\n", what, spread.median, spread.most);
        };
        const auto length = [this] { return int(form_->RichEdit1->Text().size()); };
        const int middle = length() / 2;
        const auto nothing = [] {};
        line("one character typed at the top", spreadOf(
                                                   runs_, [&] { typeX(); }, at(0)));
        line("one character typed in the middle", spreadOf(
                                                      runs_, [&] { typeX(); }, at(middle)));
        line("one character typed at the end", spreadOf(
                                                   runs_, [&] { typeX(); }, [&] { at(length())(); }));
        line("Enter at the top", spreadOf(
                                     runs_, [&] { sendKey(editor_, Qt::Key_Return); }, at(0)));
        line("Enter in the middle", spreadOf(
                                        runs_, [&] { sendKey(editor_, Qt::Key_Return); }, at(middle)));
        line("Enter at the end", spreadOf(
                                     runs_, [&] { sendKey(editor_, Qt::Key_Return); }, [&] { at(length())(); }));
        const auto backspace = [&] { sendKey(editor_, Qt::Key_Backspace); };
        line("Backspace at the top", spreadOf(runs_, backspace, [&] {
                 at(0)();
                 typeX();
             }));
        line("Backspace joining the first two", spreadOf(runs_, backspace, [&] {
                 QTextCursor cursor = editor_->textCursor();
                 cursor.setPosition(editor_->document()->firstBlock().next().position());
                 editor_->setTextCursor(cursor);
             }));
        line("Backspace in the middle", spreadOf(runs_, backspace, at(middle)));
        line("Backspace at the end", spreadOf(runs_, backspace, [&] { at(length())(); }));
        line("Right in the middle", spreadOf(
                                        runs_, [&] { sendKey(editor_, Qt::Key_Right); }, at(middle)));
        line("Right just after typing there", spreadOf(
                                                  runs_, [&] { sendKey(editor_, Qt::Key_Right); },
                                                  [&] {
                                                      at(middle)();
                                                      typeX();
                                                  }));
        line("Down in the middle", spreadOf(
                                       runs_, [&] { sendKey(editor_, Qt::Key_Down); }, at(middle)));
        line("End in the middle", spreadOf(
                                      runs_, [&] { sendKey(editor_, Qt::Key_End); }, at(middle)));
        line("Page Down", spreadOf(
                              runs_, [&] { sendKey(editor_, Qt::Key_PageDown); }, nothing));
        line("Ctrl+End", spreadOf(
                             runs_, [&] { sendKey(editor_, Qt::Key_End, Qt::ControlModifier); }, at(0)));
        line("scroll bar to the bottom", spreadOf(
                                             runs_,
                                             [&] {
                                                 QScrollBar *bar = editor_->verticalScrollBar();
                                                 bar->setValue(bar->maximum());
                                             },
                                             [&] { editor_->verticalScrollBar()->setValue(0); }));
    }

    // Keys pressed right after an Open, while the text is still loading,
    // each timed until it is drawn (a slice of the loading, up to 12 ms,
    // that the event loop may run before the paint is left out): a letter,
    // Enter and Backspace at the top, made at once and again once all is
    // in; then the rest of the text and the edits made again; Ctrl+Z; and
    // a letter at the end of what is in, which takes the rest in first, as
    // every key that edited did before edits went through the loading's
    // journal.
    void keysWhileLoading(const QString &path)
    {
        std::printf("  right after a third Open, while the text is still loading:\n");
        const auto line = [](const char *what, double ms) { std::printf("    %-35s %9.1f ms\n", what, ms); };
        const auto drawn = [this](const std::function<void()> &key) {
            QElapsedTimer timer;
            timer.start();
            key();
            editor_->viewport()->repaint();
            return double(timer.nsecsElapsed()) / 1e6;
        };
        const auto loaded = [this] { return !DocumentLoader::isLoading(*editor_->document()); };
        load(path);
        editor_->viewport()->repaint();
        if (loaded()) {
            std::printf("    (all of the text came in at once)\n");
            return;
        }
        line("one character typed at the top", drawn([&] { typeX(); }));
        line("Enter at the top", drawn([&] { sendKey(editor_, Qt::Key_Return); }));
        line("Backspace at the top", drawn([&] { sendKey(editor_, Qt::Key_Backspace); }));
        std::printf("    (%s)\n", loaded() ? "but the text came in meanwhile" : "the text still loading");
        line("then the rest and the edits again", msOf([&] { waitForText(); }));
        line("Ctrl+Z", drawn([&] { sendKey(editor_, Qt::Key_Z, Qt::ControlModifier); }));
        load(path);
        editor_->viewport()->repaint();
        QTextCursor end(editor_->document());
        end.movePosition(QTextCursor::End);
        editor_->setTextCursor(end);
        line("a character at the end of what is in", drawn([&] { typeX(); }));
    }

    // Runs the event loop until all of the file's text is in the document.
    void waitForText()
    {
        while (DocumentLoader::isLoading(*editor_->document()))
            QApplication::processEvents();
    }

    // Runs the event loop until the layout has no background work left;
    // returns the longest single pass in ms.
    double waitForLayout()
    {
        const auto *layout = qobject_cast<const EditorLayout *>(editor_->document()->documentLayout());
        double longest = 0;
        QElapsedTimer total;
        total.start();
        while (layout && layout->hasBackgroundWork() && total.elapsed() < 600'000) {
            QElapsedTimer step;
            step.start();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
        }
        return longest;
    }

    // The same keystrokes in a bare QPlainTextEdit showing `text`.
    void peerKeystrokes(const QString &text) const
    {
        QPlainTextEdit edit;
        edit.resize(editor_->size());
        edit.show();
        const double open = msOf([&] {
            edit.setPlainText(text);
            edit.viewport()->repaint();
        });
        const auto at = [&](int position) {
            return [&edit, position] {
                QTextCursor cursor = edit.textCursor();
                cursor.setPosition(position);
                edit.setTextCursor(cursor);
            };
        };
        const int length = edit.document()->characterCount() - 1;
        const auto type = [&] { sendKey(&edit, Qt::Key_X, Qt::NoModifier, u"x"_qs); };
        std::printf("  QPlainTextEdit: text set and drawn    %9.1f ms\n", open);
        const auto line = [](const char *what, Spread spread) {
            std::printf("    %-35s %9.1f / %9.1f ms\n", what, spread.median, spread.most);
        };
        line("one character typed at the top", spreadOf(runs_, type, at(0)));
        line("one character typed in the middle", spreadOf(runs_, type, at(length / 2)));
        line("Enter at the top", spreadOf(
                                     runs_, [&] { sendKey(&edit, Qt::Key_Return); }, at(0)));
    }

    void load(const QString &path) { form_->RichEdit1->Lines()->LoadFromFile(path.toStdU16String()); }
    void typeX() { sendKey(editor_, Qt::Key_X, Qt::NoModifier, u"x"_qs); }

    std::function<void()> at(int position)
    {
        return [this, position] { form_->RichEdit1->SetSelStart(position); };
    }

    int runs_;
    bool peer_;
    bool keys_;
    TForm1 *form_ = nullptr;
    // As RichEditWidget: its caret is the editor's, not only Qt's control's.
    RichEditWidget *editor_ = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication qt(argc, argv);
    TApplication application;
    int runs = 50;
    bool peer = false;
    bool wrap = true;
    bool keys = true;
    QStringList shapes{u"lines"_qs, u"long-lines"_qs, u"paragraph"_qs, u"word"_qs, u"runs"_qs};
    std::vector<double> sizes;
    const QStringList arguments = QApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--runs" && i + 1 < arguments.size())
            runs = std::max(1, arguments[++i].toInt());
        else if (argument == u"--shapes" && i + 1 < arguments.size())
            shapes = arguments[++i].split(u',');
        else if (argument == u"--peer")
            peer = true;
        else if (argument == u"--no-wrap")
            wrap = false;
        else if (argument == u"--open-copy")
            keys = false;
        else
            sizes.push_back(argument.toDouble());
    }
    if (sizes.empty())
        sizes = {1, 10};
    Bench bench(runs, peer, wrap, keys);
    for (const QString &name : shapes) {
        const std::optional<DocumentShape> shape = shapeNamed(name);
        if (!shape) {
            std::fprintf(stderr, "edit_bench: no shape %s\n", qPrintable(name));
            return 2;
        }
        for (double megabytes : sizes)
            bench.run(*shape, megabytes);
    }
    return 0;
}
