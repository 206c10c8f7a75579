// libFuzzer target: any bytes must read without a crash, keep the sink's
// contract, and what was read must survive a write and a second read.
#include "rtf/document.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "rtf_reader_fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    rtf::Document first;
    if (rtf::read(input, first) == rtf::ReadStatus::NotRtf) {
        if (!first.paragraphs().empty())
            fail("the sink was called for data that is not RTF");
        return 0;
    }
    if (!first.ended() || first.paragraphs().empty())
        fail("the document was not ended");
    rtf::Document second;
    if (rtf::read(rtf::write(first), second) != rtf::ReadStatus::Ok || !(second == first))
        fail("a write and a second read changed the document");
    return 0;
}
