// rtf-tool: the RTF engine from the command line.
//   rtf-tool text FILE       the text the reader reads, UTF-8, one paragraph a
//                            line, table cells joined by tabs; exit 3 when the
//                            file is not RTF
//   rtf-tool roundtrip FILE  what the writer writes for what the reader read
// Exit status 2 for a usage or file error.
#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr int kUsageError = 2;
constexpr int kNotRtf = 3;

std::optional<std::string> readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream data;
    data << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(data).str();
}

int usage()
{
    std::cerr << "usage: rtf-tool text FILE | rtf-tool roundtrip FILE\n";
    return kUsageError;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    std::string_view command = argv[1];
    if (command != "text" && command != "roundtrip")
        return usage();
    std::optional<std::string> data = readFile(argv[2]);
    if (!data) {
        std::cerr << "rtf-tool: cannot read " << argv[2] << ": " << std::strerror(errno) << '\n';
        return kUsageError;
    }
    rtf::Document document;
    if (rtf::read(*data, document) == rtf::ReadStatus::NotRtf) {
        std::cerr << "rtf-tool: " << argv[2] << " is not RTF\n";
        return kNotRtf;
    }
    std::string out = command == "text" ? document.plainTextLines() : rtf::write(document);
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}
