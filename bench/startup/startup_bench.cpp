// Measures how long programs take from being started to showing their first
// window on the X display in $DISPLAY, over repeated runs that alternate
// between the programs, and prints the figures side by side with the ratio
// of each program's median to the first one's.
//
// "Shown" is the moment the X server maps the program's first top-level
// window (a MapNotify on the root window for a window that is not
// override-redirect). Run it on a display of its own with no window manager
// (bench/startup/run does that), so that nothing else maps windows and no
// window manager's reparenting hides the map from the root window.
//
// Usage: startup_bench [--runs N] [--warmup N] PROGRAM [PROGRAM...]

#include "bench/support/spread.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long one start may take before the run is counted as a failure.
constexpr std::chrono::seconds kStartTimeout{30};
// How long a program may take to end after SIGTERM before it gets SIGKILL.
constexpr std::chrono::seconds kStopTimeout{5};

struct Options {
    int runs = 20;  // measured runs per program
    int warmup = 2; // runs per program before measuring, not counted (caches, first-run set-up)
    std::vector<std::string> programs;
};

struct Summary {
    double median_ms, mean_ms, min_ms, max_ms;
};

[[noreturn]] void fail(const std::string &message) { throw std::runtime_error(message); }

Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--runs" || argument == "--warmup") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            if (value < 0 || (argument == "--runs" && value == 0))
                fail("bad value for " + argument);
            (argument == "--runs" ? options.runs : options.warmup) = value;
        } else {
            options.programs.push_back(argument);
        }
    }
    if (options.programs.empty())
        fail("usage: startup_bench [--runs N] [--warmup N] PROGRAM [PROGRAM...]");
    return options;
}

// Starts the program with no arguments; returns its process id.
pid_t launch(const std::string &program)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        execlp(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        _exit(127);
    }
    return pid;
}

// Ends the program: SIGTERM, then SIGKILL if it lingers; reaps it.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + kStopTimeout;
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for the next top-level window to be mapped. Returns false when the
// time runs out or the program ends first.
bool waitForMappedWindow(Display *display, pid_t pid, Clock::time_point deadline)
{
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        poll(&connection, 1, 5);
    }
    return false;
}

// One start of the program; returns the milliseconds to its shown window.
double measureOnce(Display *display, const std::string &program)
{
    XSync(display, True); // forget any events of earlier runs
    const auto start = Clock::now();
    const pid_t pid = launch(program);
    const bool shown = waitForMappedWindow(display, pid, start + kStartTimeout);
    const auto shown_at = Clock::now();
    stop(pid);
    if (!shown)
        fail(program + " showed no window");
    return std::chrono::duration<double, std::milli>(shown_at - start).count();
}

Summary summarize(const std::vector<double> &times)
{
    const Spread spread = spreadOf(times);
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    return {spread.median, mean, spread.least, spread.most};
}

// The program's file name without its folder, as the report names it.
std::string shortName(const std::string &program) { return program.substr(program.find_last_of('/') + 1); }

void printReport(const Options &options, const std::vector<Summary> &summaries)
{
    std::printf("Start-up to a shown window under Xvfb, %d runs each (after %d warm-up runs), milliseconds\n",
                options.runs, options.warmup);
    std::printf("%-40s %9s %9s %9s %9s\n", "program", "median", "mean", "min", "max");
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const Summary &s = summaries[i];
        std::printf("%-40s %9.1f %9.1f %9.1f %9.1f\n", shortName(options.programs[i]).c_str(), s.median_ms, s.mean_ms,
                    s.min_ms, s.max_ms);
    }
    for (std::size_t i = 1; i < summaries.size(); ++i)
        std::printf("ratio of medians %s / %s: %.2f (below 1: the first starts faster)\n",
                    shortName(options.programs[0]).c_str(), shortName(options.programs[i]).c_str(),
                    summaries[0].median_ms / summaries[i].median_ms);
}

void run(const Options &options)
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        fail("cannot open the X display (is DISPLAY set?)");
    // The programs started must not inherit the benchmark's connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    for (int round = 0; round < options.warmup; ++round)
        for (const std::string &program : options.programs)
            measureOnce(display, program);

    // Alternating keeps a slow drift of the machine from favouring either.
    std::vector<std::vector<double>> times(options.programs.size());
    for (int round = 0; round < options.runs; ++round)
        for (std::size_t i = 0; i < options.programs.size(); ++i)
            times[i].push_back(measureOnce(display, options.programs[i]));
    XCloseDisplay(display);

    std::vector<Summary> summaries;
    for (const auto &program_times : times)
        summaries.push_back(summarize(program_times));
    printReport(options, summaries);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        run(parseOptions(argc, argv));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
