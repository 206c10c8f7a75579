/*
 * Times our tool and the other installed programs as whole processes on the same generated files,
 * and prints a table for each file and a closing summary. compareWholePrograms() builds one list
 * of contenders, warms them up, then calls benchFile() for each shape and size; there runAll()
 * collects a Tally per contender and printTally() turns it into a line and a ratio. Our tool has
 * to stay at index 0 of the list, which the ratios and summary columns count on. The list also
 * carries state between sizes: runAll() records time-outs in it until the next shape clears them.
 */
#include "program_bench.h"

#include "bench/support/spread.h"
#include "machine_load.h"
#include "other_programs.h"
#include "rtf_shapes.h"

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Ours (no `program`) or another program, with what stops it on the
// current shape: a time-out at a smaller size.
struct Contender {
    std::string name;
    const OtherProgram *program = nullptr;
    // 0 while no run has timed out; above 0, runAll() leaves the contender out of the sizes that
    // follow.
    int timed_out_at_mb = 0;
};

// One contender's runs on one file. A run that does not convert ends its
// runs on the file: it is kept in `stopped`.
struct Tally {
    std::vector<double> seconds;
    std::vector<double> cpu_seconds;
    long peak_kib = 0;
    std::uintmax_t text_bytes = 0;
    // Wall-clock seconds of all runs so far, the one that stopped the tally included; runAll()
    // holds it against the budget.
    double spent = 0;
    std::optional<Conversion> stopped;
    // Set for a contender that timed out at an earlier size. It then has neither times nor
    // `stopped`, so printTally() has to test this first.
    bool skipped = false;
};

// One line of the closing summary: a shape at a size, ours and the others' ratios.
struct SummaryLine {
    std::string shape;
    int size_mb;
    std::string ours;
    // In the order of the contenders from index 1 on; empty when the file could not be written.
    std::vector<std::string> ratios;
};

ConversionCommand commandFor(const Contender &contender, const BenchOptions &options, const std::filesystem::path &file,
                             const std::filesystem::path &dir)
{
    return contender.program ? conversionCommand(*contender.program, file, dir) : toolCommand(options.tool, file, dir);
}

bool writeFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors that buffering would otherwise hide until the destructor; a
    // failed open or write gives false as well.
    return static_cast<bool>(out.flush());
}

std::vector<Contender> contenders(const BenchOptions &options)
{
    std::vector<Contender> all{{"rtf-tool text (ours)"}};
    std::size_t count = 0;
    const OtherProgram *programs = otherPrograms(&count);
    for (std::size_t i = 0; options.others && i < count; ++i) {
        if (isInstalled(programs[i]))
            all.push_back({programs[i].name, &programs[i]});
        else
            std::printf("  %s: not installed (scripts/install-packages bench)\n", programs[i].name);
    }
    return all;
}

// One run of each on a small file, untimed: LibreOffice builds its profile,
// and every program's files come into the page cache.
void warmUp(const std::vector<Contender> &all, const BenchOptions &options, const std::filesystem::path &dir)
{
    const std::filesystem::path file = dir / "warm-up.rtf";
    if (!writeFile(file, rtfShapes().front().make(64 * 1024))) {
        std::printf("  cannot write %s\n", file.c_str());
        return;
    }
    for (const Contender &contender : all) {
        const Conversion run = runConversion(commandFor(contender, options, file, dir), dir, options.timeout_seconds);
        if (run.result != Conversion::Result::Converted)
            std::printf("  %s failed its warm-up run: %s\n", contender.name.c_str(), run.complaint.c_str());
    }
}

// Runs the contenders in turns, so that a change in the machine's load
// falls on all of them: up to `runs` times each, while its time on the file
// and one more run stay within the budget.
std::vector<Tally> runAll(std::vector<Contender> &all, int size_mb, const BenchOptions &options,
                          const std::filesystem::path &file, const std::filesystem::path &dir)
{
    std::vector<Tally> tallies(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        tallies[i].skipped = all[i].timed_out_at_mb > 0;
    for (int round = 0; round < options.runs; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            Tally &tally = tallies[i];
            // The last run's time stands in for the next one's. With a budget of 60 s and runs of
            // 25 s, the second run starts (25 + 25 = 50) and the third does not (50 + 25 = 75).
            // back() needs a time to be there: after round 0 a contender has one unless it was
            // skipped or stopped, which is tested first.
            if (tally.skipped || tally.stopped
                || (round > 0 && tally.spent + tally.seconds.back() > options.budget_seconds))
                continue;
            const Conversion run = runConversion(commandFor(all[i], options, file, dir), dir, options.timeout_seconds);
            tally.spent += run.process.seconds;
            if (run.result != Conversion::Result::Converted) {
                // Times of earlier rounds stay in the tally, so a contender can have both figures
                // and a reason for stopping.
                tally.stopped = run;
                // Only a time-out carries over to later sizes; after a refusal or failure the
                // contender is tried again on the next file.
                if (run.result == Conversion::Result::TimedOut)
                    all[i].timed_out_at_mb = size_mb;
                continue;
            }
            tally.seconds.push_back(run.process.seconds);
            tally.cpu_seconds.push_back(run.process.cpu_seconds);
            tally.peak_kib = std::max(tally.peak_kib, run.process.peak_kib);
            tally.text_bytes = run.text_bytes;
        }
    }
    return tallies;
}

const char *resultName(Conversion::Result result)
{
    switch (result) {
    case Conversion::Result::Converted: return "converted";
    case Conversion::Result::Refused: return "refused (no text)";
    case Conversion::Result::Failed: return "failed";
    case Conversion::Result::TimedOut: return "timed out";
    case Conversion::Result::NotStarted: return "not started";
    }
    return "";
}

std::string format(const char *pattern, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Prints one contender's line and returns its summary cell: the ratio of
// its median time to ours.
std::string printTally(const Contender &contender, const Tally &tally, const Tally &ours, const BenchOptions &options)
{
    const char *name = contender.name.c_str();
    const bool ours_ran = !ours.seconds.empty();
    // 0 stands for no converted run of ours, so each division by it below is guarded by
    // `ours_ran`.
    const double our_median = ours_ran ? spreadOf(ours.seconds).median : 0;
    if (tally.skipped) {
        std::printf("  %-26s not run: timed out at %d MB\n", name, contender.timed_out_at_mb);
        return "not run";
    }
    if (tally.seconds.empty()) {
        // With at least one round, a contender that was not skipped and has no times was stopped
        // in round 0, so `stopped` holds a value here.
        const Conversion &stop = *tally.stopped;
        const bool timed_out = stop.result == Conversion::Result::TimedOut;
        const std::string reason = timed_out ? "" : " (" + stop.complaint + ")";
        std::printf("  %-26s %s after %.1f s%s\n", name, resultName(stop.result), stop.process.seconds, reason.c_str());
        // The time allowed is a lower bound on the program's time: stopped after 120 s against our
        // 0.5 s, it gets ">240".
        if (timed_out && ours_ran)
            return format(">%.0f", options.timeout_seconds / our_median);
        return resultName(stop.result);
    }
    const Spread time = spreadOf(tally.seconds);
    const Spread cpu = spreadOf(tally.cpu_seconds);
    const std::string time_ratio = ours_ran ? format("%.1f", time.median / our_median) : "-";
    const std::string memory_ratio =
        ours_ran && ours.peak_kib > 0 ? format("%.1f", double(tally.peak_kib) / double(ours.peak_kib)) : "-";
    std::printf("  %-26s %4zu %9.3f %9.3f %8.3f %8.1f %8s %8s %8.1f\n", name, tally.seconds.size(), time.median,
                time.most, cpu.median, tally.peak_kib / 1024.0, time_ratio.c_str(), memory_ratio.c_str(),
                tally.text_bytes / kMegabyte);
    if (tally.stopped)
        std::printf("  %-26s then %s (%s)\n", "", resultName(tally.stopped->result), tally.stopped->complaint.c_str());
    return time_ratio;
}

// Generates one file, lets the contenders run on it, prints their table and deletes the file. If
// the file cannot be written, nothing runs and the returned line holds "-" for ours and no ratios.
SummaryLine benchFile(const RtfShape &shape, int size_mb, std::vector<Contender> &all, const BenchOptions &options,
                      const std::filesystem::path &dir)
{
    SummaryLine line{shape.name, size_mb, "-", {}};
    const std::filesystem::path file = dir / (std::string(shape.name) + '-' + std::to_string(size_mb) + "mb.rtf");
    std::size_t bytes = 0;
    {
        // The inner block frees the document before any program is started; kept alive, a 50 MB
        // text could count in the peak of each process forked from this one.
        const std::string rtf = shape.make(static_cast<std::size_t>(size_mb) * 1024 * 1024);
        bytes = rtf.size();
        if (!writeFile(file, rtf)) {
            std::printf("\n%s: cannot write %s\n", shape.name, file.c_str());
            return line;
        }
    }
    malloc_trim(0); // the programs started next share this process's memory until they exec
    std::printf("\n%s (%s), %.1f MB\n", shape.name, shape.what, bytes / kMegabyte);
    std::printf("  %-26s %4s %9s %9s %8s %8s %8s %8s %8s\n", "program", "runs", "median s", "worst s", "CPU s",
                "peak MB", "x time", "x memory", "text MB");
    const std::vector<Tally> tallies = runAll(all, size_mb, options, file, dir);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string ratio = printTally(all[i], tallies[i], tallies[0], options);
        // Our own ratio would just be 1.0, so our column shows the median in seconds, or
        // printTally()'s words, such as "timed out", when no run converted.
        if (i == 0)
            line.ours = tallies[0].seconds.empty() ? ratio : format("%.3f s", spreadOf(tallies[0].seconds).median);
        else
            line.ratios.push_back(ratio);
    }
    std::error_code ignored; // a file left behind goes with the folder
    std::filesystem::remove(file, ignored);
    return line;
}

void printSummary(const std::vector<SummaryLine> &lines, const std::vector<Contender> &all)
{
    std::printf("\nSummary: our median time, and each program's median as times ours ('>' a time-out)\n");
    std::printf("  %-10s %6s %10s", "shape", "MB", "ours");
    for (std::size_t i = 1; i < all.size(); ++i)
        std::printf(" %26s", all[i].name.c_str());
    std::printf("\n");
    for (const SummaryLine &line : lines) {
        std::printf("  %-10s %6d %10s", line.shape.c_str(), line.size_mb, line.ours.c_str());
        for (const std::string &ratio : line.ratios)
            std::printf(" %26s", ratio.c_str());
        std::printf("\n");
    }
}

} // namespace

void compareWholePrograms(const BenchOptions &options, const std::filesystem::path &dir)
{
    std::printf("Program against program: whole processes on files on disk, median and worst of up to %d "
                "runs\n(fewer once a program has spent %.0f s on a file), peak resident memory, ratios to ours; "
                "one run\nis stopped after %.0f s. Machine: %s.\n",
                options.runs, options.budget_seconds, options.timeout_seconds, machineLoad().c_str());
    std::vector<Contender> all = contenders(options);
    warmUp(all, options, dir);
    std::printf("  Peaks may hold this launcher's anonymous memory, %.1f MB.\n", launcherKilobytes() / 1024.0);
    std::vector<SummaryLine> summary;
    for (const RtfShape *shape : options.shapes) {
        // A time-out counts for one shape only. Within a shape the sizes run in list order, so the
        // skipping suits a list that goes from small to large.
        for (Contender &contender : all)
            contender.timed_out_at_mb = 0;
        for (int size_mb : options.sizes_mb)
            summary.push_back(benchFile(*shape, size_mb, all, options, dir));
    }
    printSummary(summary, all);
    std::printf("  Machine at the end: %s.\n", machineLoad().c_str());
}
