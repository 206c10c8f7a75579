/*
 * Reduces the runs of each program to medians and prints one table row per program, with its
 * ratios to ours and, when ours ran, a line of goals. Each figure is summarized separately, since
 * a run may give some figures and not others. A missing median passes through the formatting as
 * "-" or an empty ratio, so a failed program still gets its row.
 */
#include "open_report.h"

#include "bench/support/spread.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Megabytes here are 1024 * 1024 bytes, the same unit that KiB divided by 1024 gives.
constexpr double kMB = 1024.0 * 1024.0;
constexpr char kOurs[] = "wertyk";

// The goals: the text drawn this soon after Open's confirmation, plain text
// of up to 100 MB and RTF of up to 50 MB; background work of at most 2 s
// for 100 MB (0.02 s a MB, for smaller documents too); at most 3 bytes of
// memory a character, and the file's size besides for RTF.
constexpr double kPlainTextSeconds = 1.0;
constexpr double kRtfSeconds = 0.5;
constexpr double kBackgroundCpuPerMiB = 0.02;
constexpr double kBytesPerCharacter = 3.0;

// Processor time is counted in clock ticks of 10 ms: below a few of them a
// ratio tells more of the clock than of the work.
constexpr double kLeastCpuForRatio = 0.05;

struct Summary {
    std::optional<double> median;
    int count = 0; // runs that gave the figure
};

// Runs without the figure are left out, not counted as zero: 1.0, none and 3.0 give a median over
// two values and a count of 2. With no values at all the median stays empty.
Summary summarize(const std::vector<RunFigures> &runs,
                  const std::function<std::optional<double>(const RunFigures &)> &figure)
{
    std::vector<double> values;
    for (const RunFigures &run : runs)
        if (const std::optional<double> value = figure(run))
            values.push_back(*value);
    if (values.empty())
        return {};
    // Read before the values are moved into median(), which leaves the vector in an unspecified
    // state.
    const int count = int(values.size());
    return {median(std::move(values)), count};
}

struct ProgramSummary {
    Summary open_to_text, launch_to_text, background_cpu, peak_mb;
    int runs = 0;
    std::string problem; // the first run's problem, when any
};

ProgramSummary summarize(const ProgramRuns &program)
{
    ProgramSummary s;
    s.runs = int(program.runs.size());
    s.open_to_text = summarize(program.runs, [](const RunFigures &r) { return r.open_to_text; });
    s.launch_to_text = summarize(program.runs, [](const RunFigures &r) { return r.launch_to_text; });
    s.background_cpu = summarize(program.runs, [](const RunFigures &r) { return r.background_cpu; });
    // A peak of zero or less means it was not measured, and would pull the median down if kept.
    s.peak_mb = summarize(program.runs, [](const RunFigures &r) {
        return r.peak_kib > 0 ? std::optional<double>(r.peak_kib / 1024.0) : std::nullopt;
    });
    for (const RunFigures &run : program.runs) {
        if (!run.problem.empty()) {
            s.problem = run.problem;
            break;
        }
    }
    return s;
}

// `pattern` must take exactly one double; text longer than 31 characters is cut.
std::string format(const char *pattern, std::optional<double> value)
{
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, pattern, *value);
    return text;
}

// Ratios of figures at least `least` (ours must be).
std::string ratio(const Summary &theirs, const Summary &ours, double least = 0)
{
    // A zero of ours cannot be divided by, and one below `least` is too coarse: with 0.05, ours at
    // 0.04 gives no ratio, while 0.30 against 0.10 gives "3.0x".
    if (!theirs.median || !ours.median || *ours.median <= 0 || *ours.median < least)
        return "";
    return format("%.1fx", *theirs.median / *ours.median);
}

// A value exactly on the goal counts as met.
std::string verdict(double value, double goal) { return value <= goal ? "met" : "missed"; }

void printGoals(const DocumentRuns &runs, const ProgramSummary &ours)
{
    const bool rtf = runs.document.rtf();
    const double seconds_goal = rtf ? kRtfSeconds : kPlainTextSeconds;
    const double cpu_goal = kBackgroundCpuPerMiB * runs.document.mib;
    // Plain text of 104857600 characters may use 300 MB; RTF of 50 MB holding 10485760 characters
    // may use 50 + 30 = 80 MB.
    const double peak_goal_mb = ((rtf ? double(runs.bytes) : 0.0) + kBytesPerCharacter * double(runs.characters)) / kMB;
    std::printf("  goals: text within %.1f s of Open", seconds_goal);
    // A verdict is printed only when ours has that median; the goal itself is printed regardless.
    if (ours.open_to_text.median)
        std::printf(" (%s)", verdict(*ours.open_to_text.median, seconds_goal).c_str());
    std::printf("; background CPU at most %.2f s", cpu_goal);
    if (ours.background_cpu.median)
        std::printf(" (%s)", verdict(*ours.background_cpu.median, cpu_goal).c_str());
    std::printf("; peak at most %.0f MB (%s3 bytes a character)", peak_goal_mb, rtf ? "file size + " : "");
    if (ours.peak_mb.median)
        std::printf(" (%s)", verdict(*ours.peak_mb.median, peak_goal_mb).c_str());
    std::printf("\n");
}

} // namespace

void printHeader()
{
    std::printf("Times to the document's first line drawn (medians of the runs); CPU after it until idle;\n"
                "peak resident memory of the whole run. Ratios: the program's figure over ours.\n");
    // The column widths must match those of the rows in printDocument; the 5 of "runs" covers
    // "%2d/%-2d" there.
    std::printf("  %-11s %11s %13s %6s %9s %6s %8s %7s %6s %5s  %s\n", "program", "Open->text", "launch->text", "ratio",
                "bg CPU", "ratio", "peak MB", "B/char", "ratio", "runs", "note");
}

void printDocument(const DocumentRuns &runs)
{
    std::printf("%s: %s, %.1f MB, %ld characters\n", runs.document.name().c_str(), runs.document.description().c_str(),
                double(runs.bytes) / kMB, runs.characters);
    // Ours is looked up by name and summarized before the loop, because every other row is divided
    // by it. When it did not run, the empty summary leaves the ratios blank.
    const auto ours_entry = std::ranges::find(runs.programs, std::string(kOurs), &ProgramRuns::program);
    const ProgramSummary ours = ours_entry != runs.programs.end() ? summarize(*ours_entry) : ProgramSummary{};
    for (const ProgramRuns &program : runs.programs) {
        const ProgramSummary s = summarize(program);
        const bool is_ours = program.program == kOurs;
        // The median is in MB, so it goes back to bytes first: 300 MB over 104857600 characters is
        // 3.00.
        const std::optional<double> bytes_per_char =
            s.peak_mb.median ? std::optional<double>(*s.peak_mb.median * kMB / double(runs.characters)) : std::nullopt;
        // The strings behind these c_str() pointers are temporaries that live until the printf
        // call ends, so they must stay inside it. The runs column shows how many runs gave a
        // launch-to-text time out of all runs, such as 2/3, and the note holds the first problem
        // met.
        std::printf("  %-11s %11s %13s %6s %9s %6s %8s %7s %6s %2d/%-2d  %s\n", program.program.c_str(),
                    format("%.3f s", s.open_to_text.median).c_str(), format("%.3f s", s.launch_to_text.median).c_str(),
                    is_ours ? "" : ratio(s.launch_to_text, ours.launch_to_text).c_str(),
                    format("%.2f s", s.background_cpu.median).c_str(),
                    is_ours ? "" : ratio(s.background_cpu, ours.background_cpu, kLeastCpuForRatio).c_str(),
                    format("%.1f", s.peak_mb.median).c_str(), format("%.2f", bytes_per_char).c_str(),
                    is_ours ? "" : ratio(s.peak_mb, ours.peak_mb).c_str(), s.launch_to_text.count, s.runs,
                    s.problem.c_str());
    }
    if (ours_entry != runs.programs.end())
        printGoals(runs, ours);
    // Pushes the finished table out at once, even into a pipe or file, before the next document's
    // long runs begin.
    std::fflush(stdout);
}
