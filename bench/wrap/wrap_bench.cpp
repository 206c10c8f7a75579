// Measures one word-wrap switch of the editor beside opening the same
// document (Lines()->LoadFromFile), for formatted RTF documents of 1 and
// 10 MB, and prints the medians with their ratio. Goal: a switch takes no
// more than a third of an Open.
//
// Each figure is taken two ways: until the call has returned and the events
// it posted are handled (what holds up the user), and until the whole
// document is laid out in the editor's width (what the editor still does in
// the background after that).
//
// Usage: wrap_bench [--runs N]   (headless: the offscreen platform unless
// QT_QPA_PLATFORM says otherwise)

#include "bench/support/spread.h"
#include "vcl/form.h"
#include "vcl/internal/rich_edit_document.h"
#include "vcl/rich_edit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Timing {
    double returned_ms;
    double laid_out_ms;
};

// Formatted RTF of about `bytes` bytes: paragraphs of some forty words in
// three faces, with bold, italic, underline, colours and sizes changing
// every few words, and now and then a line far longer than the window.
std::string formattedRtf(std::size_t bytes)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Times New Roman;}"
                      "{\\f1\\fnil\\fcharset238 Arial;}{\\f2\\fnil\\fcharset238 Courier New;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\\f0\\fs20 ";
    static const char *const kRuns[] = {"{\\b pogrubione s\\'b3owa} ",   "zwyk\\'b3y tekst akapitu ",
                                        "{\\i\\cf1 kursywa w kolorze} ", "{\\f1\\fs28 wi\\'eaksze litery} ",
                                        "{\\ul\\cf2 podkre\\'9clone} ",  "{\\f2 kod programu} "};
    std::size_t paragraph = 0;
    while (rtf.size() < bytes) {
        const int words = paragraph % 50 == 0 ? 120 : 12;
        for (int i = 0; i < words; ++i)
            rtf += kRuns[(paragraph + std::size_t(i)) % std::size(kRuns)];
        rtf += "\\par\r\n";
        ++paragraph;
    }
    return rtf + "}\r\n";
}

double msSince(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Runs `step`, then handles the events it posted, then lays the document
// out to its end.
Timing timed(TRichEdit &edit, const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    const double returned = msSince(timer);
    RichEditDocument::of(edit).pageCount(); // finishes the layout
    return {returned, msSince(timer)};
}

// The medians of a series of timings, each way of taking them.
Timing medianOf(const std::vector<Timing> &timings)
{
    std::vector<double> returned, laid_out;
    for (const Timing &t : timings) {
        returned.push_back(t.returned_ms);
        laid_out.push_back(t.laid_out_ms);
    }
    return {median(returned), median(laid_out)};
}

void printRow(const char *what, Timing timing, Timing open)
{
    std::printf("  %-14s %10.1f ms %7.3f x Open %10.1f ms %7.3f x Open\n", what, timing.returned_ms,
                timing.returned_ms / open.returned_ms, timing.laid_out_ms, timing.laid_out_ms / open.laid_out_ms);
}

void printGoal(const char *way, double ratio)
{
    std::printf("  goal, %-9s the slower switch is %.3f x Open: %s\n", way, ratio,
                ratio <= 1.0 / 3.0 ? "met (<= 1/3)" : "NOT met (> 1/3)");
}

void measure(TRichEdit &edit, const QString &path, std::size_t megabytes, int runs)
{
    std::vector<Timing> opens, unwraps, wraps;
    for (int run = 0; run < runs; ++run) {
        opens.push_back(timed(edit, [&] { edit.Lines()->LoadFromFile(path.toStdU16String()); }));
        unwraps.push_back(timed(edit, [&] { edit.SetWordWrap(false); }));
        wraps.push_back(timed(edit, [&] { edit.SetWordWrap(true); }));
    }
    const Timing open = medianOf(opens), unwrap = medianOf(unwraps), wrap = medianOf(wraps);
    std::printf("%zu MB of formatted RTF (%d paragraphs), medians of %d runs:\n", megabytes,
                RichEditDocument::of(edit).blockCount(), runs);
    std::printf("  %-14s %13s %15s %13s\n", "", "returned", "", "laid out");
    printRow("Open", open, open);
    printRow("word wrap off", unwrap, open);
    printRow("word wrap on", wrap, open);
    printGoal("returned:", std::max(unwrap.returned_ms, wrap.returned_ms) / open.returned_ms);
    printGoal("laid out:", std::max(unwrap.laid_out_ms, wrap.laid_out_ms) / open.laid_out_ms);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 2;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    TForm form(nullptr);
    form.SetClientWidth(854);
    form.SetClientHeight(582);
    auto *edit = new TRichEdit(&form);
    edit->SetBounds(0, 0, 854, 563);
    edit->SetScrollBars(TScrollStyle::ssVertical);
    form.Show();
    QCoreApplication::processEvents();

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    for (std::size_t megabytes : {1, 10}) {
        const QString path = folder.filePath(QStringLiteral("document-%1MB.rtf").arg(megabytes));
        const std::string rtf = formattedRtf(megabytes << 20);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf.data(), qint64(rtf.size())) != qint64(rtf.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        measure(*edit, path, megabytes, megabytes >= 10 ? std::max(1, runs / 2) : runs);
    }
    return 0;
}
