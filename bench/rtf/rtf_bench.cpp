// The RTF benchmark, in two parts.
//
// 1. Program against program. Our command-line tool, `rtf-tool text FILE`,
//    beside `unrtf --text`, `abiword --to=txt` and LibreOffice
//    (`soffice --headless --convert-to txt`, with a private profile), each
//    started as a whole process on the same generated file on disk: the
//    median and worst wall-clock time of several runs from launch until the
//    process is reaped, its CPU time, its peak resident memory (ru_maxrss of
//    it and its waited-for children) and the ratios to ours, for documents
//    of every shape (rtf_shapes.h) at each size. A program that refuses a
//    file (no text), fails or runs past the time-out is reported as such;
//    after a time-out it is not run on the larger sizes of that shape. What
//    a user waits for when converting a file, start-up included; left out:
//    generating the file (it is in the page cache when the programs start)
//    and the kernel's later writing of the text to the disk.
// 2. The engine's throughput in memory (engine_bench.h): the tokenizer, the
//    reader into a counting sink and into a Document, the writer and a round
//    trip, in MB/s, with the memory reading adds, on the same shapes and
//    sizes; then how time grows with the font and colour tables. No process,
//    file or output: for comparing builds of the engine, not programs.
//
//   rtf_bench [--sizes 1,10,50] [--shapes all|NAME,...] [--engine-only | --programs-only]
//             [--no-others] [--runs 5] [--budget SECONDS] [--timeout SECONDS]
//             [--tables 50000] [--tool RTF-TOOL] [--dir FOLDER]
//
// --runs is the most runs of each program on each file; a program is run no
// more once its time on the file and one more run would pass --budget.
// --no-others runs our tool alone in the first part. --tool names the
// rtf-tool to run (by default the one built beside this benchmark); --dir
// the folder for the files (by default a fresh temporary one, removed at
// the end). --tables 0 leaves out the table check.
#include "bench_options.h"
#include "engine_bench.h"
#include "program_bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures appear as they come, also in a log
    const std::optional<BenchOptions> parsed = parseBenchOptions(argc, argv, RTF_BENCH_TOOL);
    if (!parsed)
        return 2;
    BenchOptions options = *parsed;
    const bool temporary = options.dir.empty();
    std::error_code error;
    if (temporary) {
        std::string pattern = (std::filesystem::temp_directory_path(error) / "rtf-bench-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            std::perror("rtf_bench: temporary folder");
            return 1;
        }
        options.dir = pattern;
    } else if (std::filesystem::create_directories(options.dir, error); error) {
        std::fprintf(stderr, "rtf_bench: %s: %s\n", options.dir.c_str(), error.message().c_str());
        return 1;
    }
    options.dir = std::filesystem::absolute(options.dir);
    if (options.programs)
        compareWholePrograms(options, options.dir);
    if (options.engine)
        measureEngine(options);
    if (temporary && std::filesystem::remove_all(options.dir, error) == static_cast<std::uintmax_t>(-1))
        std::fprintf(stderr, "rtf_bench: cannot remove %s: %s\n", options.dir.c_str(), error.message().c_str());
    return 0;
}
