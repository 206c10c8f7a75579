// Benchmark of the RTF engine: reading and writing throughput on generated
// documents of about 1, 10 and 50 MB, peak memory while reading, the time
// other programs take to convert the same file to text, as ratios, and how
// the time grows with the font and colour tables (50,000 entries against
// twice as many).
//   rtf_bench [--sizes 1,10,50] [--tables 50000] [--no-others] [--timeout SECONDS]
#include "other_programs.h"
#include "sample_rtf.h"

#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Counts what it is given and keeps nothing: the reader's own cost.
class CountingSink final : public rtf::Sink {
public:
    void text(std::u16string_view text, const rtf::CharFormat &) override { units += text.size(); }
    void tab(const rtf::CharFormat &) override { ++units; }
    void lineBreak(const rtf::CharFormat &) override { ++units; }
    void endParagraph(const rtf::ParaFormat &) override { ++paragraphs; }
    void endDocument(const rtf::ParaFormat &) override { ++paragraphs; }
    std::size_t units = 0;
    std::size_t paragraphs = 0;
};

// The best of `rounds` runs of `work`, in seconds.
double bestSeconds(int rounds, const std::function<void()> &work)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long statusKilobytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ':'))
            return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// Peak memory that reading `rtf` into a fresh sink adds, in MB, measured in
// a child process so that earlier work does not hide it. Negative on error.
template <typename SinkType>
double readingMemoryMegabytes(const std::string &rtf)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        // Free memory inherited from earlier work would be reused unseen,
        // and the peak so far is the parent's: both are reset first.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        long before = statusKilobytes("VmRSS");
        {
            SinkType sink;
            rtf::read(rtf, sink);
            long peak = statusKilobytes("VmHWM");
            double grown = before < 0 || peak < 0 ? -1 : (peak - before) / 1024.0;
            ssize_t written = write(pipe_ends[1], &grown, sizeof grown);
            _exit(written == sizeof grown ? 0 : 1);
        }
    }
    close(pipe_ends[1]);
    double grown = -1;
    if (child < 0 || read(pipe_ends[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    close(pipe_ends[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return grown;
}

// The heap memory of a string: none while it fits inside the object, else
// its room and the allocator's bookkeeping (16 bytes in glibc).
template <typename String>
std::size_t heapBytes(const String &text)
{
    const std::size_t inside = String().capacity();
    return text.capacity() > inside ? (text.capacity() + 1) * sizeof(typename String::value_type) + 16 : 0;
}

template <typename Element>
std::size_t heapBytes(const std::vector<Element> &elements)
{
    return elements.capacity() == 0 ? 0 : elements.capacity() * sizeof(Element) + 16;
}

// What a Document holds, the output of that sink: its vectors' room and the
// strings too long to be kept inside their objects.
double documentMegabytes(const rtf::Document &document)
{
    std::size_t bytes = heapBytes(document.paragraphs());
    for (const rtf::Paragraph &paragraph : document.paragraphs()) {
        bytes += heapBytes(paragraph.runs);
        for (const rtf::Run &run : paragraph.runs)
            bytes += heapBytes(run.text) + heapBytes(run.format.font_name);
    }
    return bytes / kMegabyte;
}

struct Options {
    std::vector<int> sizes_mb{1, 10, 50};
    int table_entries = 50000;
    bool others = true;
    int timeout_seconds = 300;
};

bool parseOptions(int argc, char **argv, Options *options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--no-others") {
            options->others = false;
        } else if (arg == "--tables" && i + 1 < argc) {
            options->table_entries = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--timeout" && i + 1 < argc) {
            options->timeout_seconds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--sizes" && i + 1 < argc) {
            options->sizes_mb.clear();
            for (char *part = std::strtok(argv[++i], ","); part; part = std::strtok(nullptr, ","))
                if (std::atoi(part) > 0)
                    options->sizes_mb.push_back(std::atoi(part));
        } else {
            return false;
        }
    }
    return !options->sizes_mb.empty();
}

void benchOneSize(int size_mb, const Options &options, const std::filesystem::path &dir)
{
    std::string rtf = sampleRtf(static_cast<std::size_t>(size_mb) * 1024 * 1024);
    double input_mb = rtf.size() / kMegabyte;
    int rounds = 5;

    double parse_s = bestSeconds(rounds, [&] {
        CountingSink sink;
        rtf::read(rtf, sink);
    });
    rtf::Document document;
    double read_s = bestSeconds(rounds, [&] {
        document = rtf::Document();
        rtf::read(rtf, document);
    });
    std::string written;
    double write_s = bestSeconds(rounds, [&] { written = rtf::write(document); });

    std::printf("\n%.1f MB document (%zu paragraphs)\n", input_mb, document.paragraphs().size());
    std::printf("  read, counting sink : %8.1f MB/s  (%.3f s)\n", input_mb / parse_s, parse_s);
    std::printf("  read into a Document: %8.1f MB/s  (%.3f s)\n", input_mb / read_s, read_s);
    std::printf("  write a Document    : %8.1f MB/s  (%.3f s, %.1f MB of RTF)\n", written.size() / kMegabyte / write_s,
                write_s, written.size() / kMegabyte);
    std::printf("  memory while reading: counting sink +%.1f MB; Document +%.1f MB, its content %.1f MB\n",
                readingMemoryMegabytes<CountingSink>(rtf), readingMemoryMegabytes<rtf::Document>(rtf),
                documentMegabytes(document));
    if (!options.others)
        return;

    std::filesystem::path file = dir / ("sample-" + std::to_string(size_mb) + "mb.rtf");
    std::ofstream(file, std::ios::binary).write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
    std::size_t count = 0;
    const OtherProgram *programs = otherPrograms(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const OtherProgram &program = programs[i];
        if (!isInstalled(program)) {
            std::printf("  %-24s: not installed\n", program.name);
            continue;
        }
        bool timed_out = false;
        std::optional<double> seconds = timeConversion(program, file, dir, options.timeout_seconds, &timed_out);
        if (seconds)
            std::printf("  %-24s: %8.2f s = %7.1f times our reading time\n", program.name, *seconds,
                        *seconds / parse_s);
        else if (timed_out)
            std::printf("  %-24s: over %d s = over %.0f times our reading time\n", program.name,
                        options.timeout_seconds, options.timeout_seconds / parse_s);
        else
            std::printf("  %-24s: failed\n", program.name);
    }
}

// Reading and writing a document whose font and colour tables have
// `entries` entries, each used by one run, against one with twice as many:
// a ratio near 2 says the time grows linearly with the tables, near 4 that
// something scans them for each run.
void benchLargeTables(int entries)
{
    const std::string once = manyFontsAndColoursRtf(entries);
    const std::string twice = manyFontsAndColoursRtf(2 * entries);
    const int rounds = 5;
    double read_once = bestSeconds(rounds, [&] {
        CountingSink sink;
        rtf::read(once, sink);
    });
    double read_twice = bestSeconds(rounds, [&] {
        CountingSink sink;
        rtf::read(twice, sink);
    });
    rtf::Document document_once, document_twice;
    rtf::read(once, document_once);
    rtf::read(twice, document_twice);
    double write_once = bestSeconds(rounds, [&] { rtf::write(document_once); });
    double write_twice = bestSeconds(rounds, [&] { rtf::write(document_twice); });
    std::printf("\n%d and %d fonts and colours, each used by one run\n", entries, 2 * entries);
    std::printf("  read : %.3f s and %.3f s, %.2f times as long\n", read_once, read_twice, read_twice / read_once);
    std::printf("  write: %.3f s and %.3f s, %.2f times as long\n", write_once, write_twice, write_twice / write_once);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures appear as they come, also in a log
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: rtf_bench [--sizes 1,10,50] [--tables 50000] [--no-others] [--timeout SECONDS]\n");
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "rtf-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("rtf_bench: temporary folder");
        return 1;
    }
    std::filesystem::path dir = pattern;
    if (options.others) {
        // LibreOffice's first start builds its profile; keep that out of the figures.
        std::filesystem::path warm = dir / "warm-up.rtf";
        std::ofstream(warm) << "{\\rtf1 x}";
        bool timed_out = false;
        std::size_t count = 0;
        const OtherProgram *programs = otherPrograms(&count);
        if (isInstalled(programs[count - 1]))
            timeConversion(programs[count - 1], warm, dir, options.timeout_seconds, &timed_out);
    }
    std::printf("RTF engine benchmark (best of several runs; other programs run once, wall clock)\n");
    for (int size : options.sizes_mb)
        benchOneSize(size, options, dir);
    benchLargeTables(options.table_entries);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
