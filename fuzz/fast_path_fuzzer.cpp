// libFuzzer target: the tuned steps of the tokenizer and the writer must
// give what their plain reference versions give, on any input. The first
// byte picks the tokenizer's code page and room, the second the writer's
// code page and where its line stands; the rest is the tokenizer's text and,
// read as UTF-16 units, the writer's.
#include "rtf/code_page.h"
#include "rtf/fast_path_check.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char *step, const std::string &difference)
{
    std::fprintf(stderr, "fast_path_fuzzer: %s: %s\n", step, difference.c_str());
    std::abort();
}

void checkTakeText(std::uint8_t choice, std::string_view text)
{
    static const std::array<char16_t, 256> windows1250 = rtf::unitsOfPage(rtf::CodePage::get(1250));
    static const std::array<char16_t, 256> symbol = rtf::unitsOfPage(rtf::CodePage::get(rtf::kSymbolCodePage));
    static const std::array<char, 256> raw = rtf::rawByteUnits();
    constexpr std::size_t kRooms[] = {1, 2, 3, 15, 16, 17, 64, 4096};
    const std::size_t room = kRooms[choice >> 2 & 7];
    std::string difference;
    switch (choice & 3) {
    case 0: difference = rtf::takeTextDifference(text, room, windows1250); break;
    case 1: difference = rtf::takeTextDifference(text, room, symbol); break;
    default: difference = rtf::takeTextDifference(text, room, raw); break;
    }
    if (!difference.empty())
        fail("takeText", difference);
}

void checkWriteText(std::uint8_t choice, std::string_view bytes)
{
    constexpr int kPages[] = {1250, 1252, 1251, rtf::kSymbolCodePage, 932, 874, 1255, 437};
    constexpr std::size_t kColumns[] = {0, 1, 150, 199, 200, 201, 300, 1000};
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i])
                                        | static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    const rtf::LineState start{kColumns[choice >> 3 & 7], (choice & 0x40) != 0};
    const std::string difference = rtf::writeTextDifference(text, rtf::CodePage::get(kPages[choice & 7]), start);
    if (!difference.empty())
        fail("writeText", difference);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data) + 2, size - 2);
    checkTakeText(data[0], rest);
    checkWriteText(data[1], rest);
    return 0;
}
