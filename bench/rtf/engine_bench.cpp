#include "engine_bench.h"

#include "bench/support/spread.h"
#include "machine_load.h"
#include "rtf_shapes.h"
#include "sample_rtf.h"

#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/text_table.h"
#include "rtf/tokenizer.h"
#include "rtf/writer.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kRounds = 5;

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

// The seconds of each of `rounds` runs of `work`.
Spread timed(int rounds, const std::function<void()> &work)
{
    std::vector<double> seconds;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return spreadOf(seconds);
}

// The tokenizer as the reader drives it: plain text taken in bulk through a
// table (here one for Latin-1), everything else token by token. Returns
// the calls it took.
std::size_t tokenize(const std::string &rtf)
{
    static constexpr rtf::TextTable<char16_t> kLatin1 =
        rtf::makeTextTable<char16_t>([](std::uint8_t byte) { return char16_t(byte); });
    constexpr std::size_t kChunk = 4096;
    static char16_t text[kChunk];
    rtf::Tokenizer tokenizer(rtf);
    std::size_t calls = 0;
    for (;; ++calls) {
        if (tokenizer.atPlainText())
            tokenizer.takeText(text, kChunk, kLatin1);
        else if (tokenizer.next().kind == rtf::TokenKind::End)
            return calls;
    }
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

// "median (best)" in MB/s of `megabytes` handled in the times of `spread`.
std::string rate(double megabytes, const Spread &spread)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f (%.0f)", megabytes / spread.median, megabytes / spread.least);
    return text;
}

void measureShape(const RtfShape &shape, int size_mb)
{
    const std::string rtf = shape.make(static_cast<std::size_t>(size_mb) * 1024 * 1024);
    const double input_mb = rtf.size() / kMegabyte;

    const Spread tokens = timed(kRounds, [&] { tokenize(rtf); });
    const Spread counted = timed(kRounds, [&] {
        CountingSink sink;
        rtf::read(rtf, sink);
    });
    rtf::Document document;
    const Spread read = timed(kRounds, [&] {
        document = rtf::Document();
        rtf::read(rtf, document);
    });
    std::string written;
    const Spread write = timed(kRounds, [&] { written = rtf::write(document); });
    const Spread round_trip = timed(kRounds, [&] {
        rtf::Document copy;
        rtf::read(rtf, copy);
        written = rtf::write(copy);
    });
    std::printf("  %-10s %6.1f %13s %13s %13s %13s %13s %8.1f %8.1f %8.1f\n", shape.name, input_mb,
                rate(input_mb, tokens).c_str(), rate(input_mb, counted).c_str(), rate(input_mb, read).c_str(),
                rate(written.size() / kMegabyte, write).c_str(), rate(input_mb, round_trip).c_str(),
                readingMemoryMegabytes<CountingSink>(rtf), readingMemoryMegabytes<rtf::Document>(rtf),
                documentMegabytes(document));
}

// Reading and writing a document whose font and colour tables have
// `entries` entries, each used by one run, against one with twice as many:
// a ratio near 2 says the time grows linearly with the tables, near 4 that
// something scans them for each run.
void measureLargeTables(int entries)
{
    const std::string once = manyFontsAndColoursRtf(entries);
    const std::string twice = manyFontsAndColoursRtf(2 * entries);
    auto reading = [](const std::string &rtf) {
        return timed(kRounds, [&] {
            CountingSink sink;
            rtf::read(rtf, sink);
        });
    };
    const double read_once = reading(once).median, read_twice = reading(twice).median;
    rtf::Document document_once, document_twice;
    rtf::read(once, document_once);
    rtf::read(twice, document_twice);
    const double write_once = timed(kRounds, [&] { rtf::write(document_once); }).median;
    const double write_twice = timed(kRounds, [&] { rtf::write(document_twice); }).median;
    std::printf("\n%d and %d fonts and colours, each used by one run (medians)\n", entries, 2 * entries);
    std::printf("  read : %.3f s and %.3f s, %.2f times as long\n", read_once, read_twice, read_twice / read_once);
    std::printf("  write: %.3f s and %.3f s, %.2f times as long\n", write_once, write_twice, write_twice / write_once);
}

} // namespace

void measureEngine(const BenchOptions &options)
{
    std::printf("\nThe engine in memory: MB of RTF a second, median (best) of %d runs; memory that reading "
                "adds,\nin MB, with a counting sink and with a Document, and what the Document holds. Machine: %s.\n",
                kRounds, machineLoad().c_str());
    std::printf("  %-10s %6s %13s %13s %13s %13s %13s %8s %8s %8s\n", "shape", "MB", "tokenizer", "counting sink",
                "Document", "write", "round trip", "+sink", "+Doc.", "Doc. has");
    for (const RtfShape *shape : options.shapes)
        for (int size_mb : options.sizes_mb)
            measureShape(*shape, size_mb);
    if (options.table_entries > 0)
        measureLargeTables(options.table_entries);
    std::printf("  Machine at the end: %s.\n", machineLoad().c_str());
}
