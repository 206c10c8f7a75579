// Opening a file as a user sees it, program against program. Each editor
// runs on a private X server (Xvfb) with Openbox as its window manager, with
// a fresh home folder and session bus, and is watched through pictures of
// its window taken every few milliseconds until it is idle.
//
// Ours, the real program: launched; once its empty window is settled, Plik >
// Otwórz (Alt+P, O), the file's path typed into the Open dialog and Return,
// timed from the Return until the window shows the document's first line.
// It takes no file on its command line, so its "from launch" figure is its
// start-up to a settled empty window plus that time, leaving out the
// seconds spent in the menu and the dialog. The others: KWrite, gedit,
// Mousepad and FeatherPad, launched with the file named, timed from launch
// until their window shows the document's first line. "Shows the first
// line" means the ink of the rows where the document's first line stands
// once the program is idle with it (and not with an empty file at the same
// path) is there, to a tenth, perhaps shifted up or down; a title naming
// the file, a "loading" bar or a scroll bar do not count.
//
// Then the processor time (user and system, all threads) that the program
// uses after the text is drawn until it is idle (a second with at most one
// clock tick), and its peak resident memory over the whole run (VmHWM).
//
// Left out: the desktop's compositor and its effects (there is none), the
// time the person spends in the menu and the dialog, reading the file from
// disk (it was just written, so it is in the page cache), scrolling and
// editing afterwards, and memory of helper processes a program starts (a
// session bus service, an accessibility bridge). The other editors are
// plain-text editors: given RTF, they show its source as text. The pictures
// are polled, so a time is late by up to the polling interval (some
// milliseconds); the key press of Return goes through xdotool, which adds
// its start, a few milliseconds, to our figure.
//
//   build/bench/open/open_bench [--shapes lines,long-lines,paragraph,rtf] [--text-sizes 10,50,100]
//       [--rtf-sizes 10,50] [--programs wertyk,kwrite,gedit,mousepad,featherpad]
//       [--runs N] [--timeout SECONDS] [--dir FOLDER] [--pictures FOLDER] [--wertyk PROGRAM]
#include "bench_documents.h"
#include "bench_options.h"
#include "editor_runs.h"
#include "open_report.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

constexpr char kOurs[] = "wertyk";

class Bench {
public:
    Bench(const BenchOptions &options, const std::string &folder)
        : options_(options), folder_(folder), desktop_(folder + "/desktop")
    {
        std::filesystem::create_directory(folder_ + "/documents");
        if (!options_.pictures.empty())
            std::filesystem::create_directories(options_.pictures);
    }

    void run(const BenchDocument &document)
    {
        const std::string path = folder_ + "/documents/dokument." + (document.rtf() ? "rtf" : "txt");
        takeEmptyPictures(path);
        DocumentRuns runs{document, 0, writeDocument(document, path), {}};
        runs.bytes = long(std::filesystem::file_size(path));
        for (const std::string &program : options_.programs)
            runs.programs.push_back({program, {}});
        std::vector<bool> given_up(runs.programs.size());
        // Round after round, so that a drift of the machine's load spreads
        // over every program.
        for (int round = 0; round < options_.runs; ++round) {
            for (std::size_t i = 0; i < runs.programs.size(); ++i) {
                if (given_up[i])
                    continue;
                const RunFigures figures = runOnce(document, runs.programs[i].program, path);
                runs.programs[i].runs.push_back(figures);
                // Another program that ran out of time runs out of it again;
                // ours runs every time, for the median of its time to text.
                given_up[i] =
                    runs.programs[i].program != kOurs && figures.problem.find(" within ") != std::string::npos;
            }
        }
        printDocument(runs);
        std::filesystem::remove(path);
    }

private:
    // A fresh folder for a run; its pictures named after `what` and the run.
    RunPlace nextPlace(const std::string &what)
    {
        const std::string run = std::to_string(++run_count_);
        return {desktop_, folder_ + "/run-" + run, options_.timeout_seconds,
                options_.pictures.empty() ? "" : options_.pictures + "/" + what + "-" + run};
    }

    RunFigures runOnce(const BenchDocument &document, const std::string &program, const std::string &path)
    {
        const RunPlace place = nextPlace(document.name() + "-" + program);
        try {
            if (program == kOurs)
                return runOurs(place, options_.wertyk, path);
            if (const std::optional<DarkMask> &empty = empty_pictures_.at({program, path}))
                return runOther(place, program, path, *empty);
            return failedRun("no settled window with an empty file");
        } catch (const std::exception &error) {
            return failedRun(error.what());
        }
    }

    // Each other editor with an empty file at `path`, once for each path;
    // says why when one cannot be taken, and the runs of that program then
    // report it.
    void takeEmptyPictures(const std::string &path)
    {
        std::ofstream empty(path, std::ios::trunc);
        empty.close();
        if (!empty)
            throw std::runtime_error("cannot write " + path);
        for (const std::string &program : options_.programs) {
            if (program == kOurs || empty_pictures_.contains({program, path}))
                continue;
            std::optional<DarkMask> &picture = empty_pictures_[{program, path}];
            try {
                picture = emptyPictureOf(nextPlace(program), program, path);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "open_bench: %s\n", error.what());
            }
        }
    }

    const BenchOptions &options_;
    std::string folder_;
    PrivateDesktop desktop_;
    std::map<std::pair<std::string, std::string>, std::optional<DarkMask>> empty_pictures_;
    int run_count_ = 0;
};

std::vector<BenchDocument> documentsOf(const BenchOptions &options)
{
    std::vector<BenchDocument> documents;
    for (const std::string &shape : options.shapes)
        for (int mib : shape == "rtf" ? options.rtf_sizes : options.text_sizes)
            documents.push_back({shape, mib});
    return documents;
}

// The programs of the options that can run here; says which cannot.
std::vector<std::string> availablePrograms(const BenchOptions &options)
{
    std::vector<std::string> programs;
    for (const std::string &program : options.programs) {
        if (program == kOurs || onPath(program))
            programs.push_back(program);
        else
            std::printf("%s is not installed (scripts/install-packages bench installs it); left out\n",
                        program.c_str());
    }
    return programs;
}

std::string makeWorkingFolder(const BenchOptions &options)
{
    const char *temporary = std::getenv("TMPDIR");
    std::string pattern =
        (options.folder.empty() ? std::string(temporary ? temporary : "/tmp") : options.folder) + "/open_bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a working folder from " + pattern);
    return pattern;
}

} // namespace

int main(int argc, char **argv)
{
    std::optional<BenchOptions> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->wertyk.empty())
        options->wertyk = WERTYK_PROGRAM;
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "dbus-daemon"}) {
        if (!onPath(tool)) {
            std::fprintf(stderr, "open_bench: %s is not installed (scripts/install-packages test installs it)\n", tool);
            return 1;
        }
    }
    options->programs = availablePrograms(*options);
    std::string folder;
    try {
        folder = makeWorkingFolder(*options);
        std::printf("Ours: %s\n", options->wertyk.c_str());
        printHeader();
        Bench bench(*options, folder);
        for (const BenchDocument &document : documentsOf(*options))
            bench.run(document);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "open_bench: %s\n", error.what());
        if (!folder.empty())
            std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
