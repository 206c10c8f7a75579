// rtf-tool: the RTF engine from the command line.
//   rtf-tool text FILE       the text the reader reads, UTF-8, one paragraph a
//                            line, table cells joined by tabs; exit 3 when the
//                            file is not RTF
//   rtf-tool roundtrip FILE  what the writer writes for what the reader read
// Exit status 2 for a usage or file error, 1 when the output cannot be
// written. The text is written as it is read, in pieces, so that neither
// a document nor its whole text is kept.
#include "file_io.h"
#include "text_lines_sink.h"

#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int kWriteError = 1;
constexpr int kUsageError = 2;
constexpr int kNotRtf = 3;

int usage()
{
    std::fputs("usage: rtf-tool text FILE | rtf-tool roundtrip FILE\n", stderr);
    return kUsageError;
}

int notRtf(const char *path)
{
    std::fprintf(stderr, "rtf-tool: %s is not RTF\n", path);
    return kNotRtf;
}

int writeFailed()
{
    std::fprintf(stderr, "rtf-tool: cannot write the output: %s\n", std::strerror(errno));
    return kWriteError;
}

bool writeToStdout(std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); }

int printText(const std::string &data, const char *path)
{
    TextLinesSink sink(writeToStdout);
    if (rtf::read(data, sink) == rtf::ReadStatus::NotRtf)
        return notRtf(path);
    return sink.succeeded() ? 0 : writeFailed();
}

int printRoundTrip(const std::string &data, const char *path)
{
    rtf::Document document;
    if (rtf::read(data, document) == rtf::ReadStatus::NotRtf)
        return notRtf(path);
    return writeToStdout(rtf::write(document)) ? 0 : writeFailed();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    const std::string_view command = argv[1];
    if (command != "text" && command != "roundtrip")
        return usage();
    const char *path = argv[2];
    const std::optional<std::string> data = readWholeFile(path);
    if (!data) {
        std::fprintf(stderr, "rtf-tool: cannot read %s: %s\n", path, std::strerror(errno));
        return kUsageError;
    }
    return command == "text" ? printText(*data, path) : printRoundTrip(*data, path);
}
