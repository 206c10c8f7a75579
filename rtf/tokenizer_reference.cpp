// The body-text step of tokenizer_fast_path.cpp, written plainly: one byte
// at a time, with RTF's rules spelled out instead of folded into tables.
// Only tests and the fuzzer call it.
#include "rtf/hex_digits.h"
#include "rtf/tokenizer_text.h"

#include <cstdint>
#include <optional>

namespace rtf {
namespace {

struct Escape {
    std::uint8_t byte;  // what the escape stands for
    std::size_t length; // of the escape in the input
};

// The byte that the escape at the start of `input` stands for: \\ \{ \} and
// \'hh; nothing for any other backslash.
std::optional<Escape> escapeAt(std::string_view input)
{
    if (input.size() >= 2 && (input[1] == '\\' || input[1] == '{' || input[1] == '}'))
        return Escape{static_cast<std::uint8_t>(input[1]), 2};
    if (input.size() >= 4 && input[1] == '\'' && hexDigitValue(input[2]) >= 0 && hexDigitValue(input[3]) >= 0)
        return Escape{static_cast<std::uint8_t>(hexDigitValue(input[2]) * 16 + hexDigitValue(input[3])), 4};
    return std::nullopt;
}

} // namespace

template <typename Unit>
TakenText takeTextReference(std::string_view input, Unit *out, std::size_t capacity,
                            const std::array<Unit, 256> &unit_of)
{
    std::size_t pos = 0;
    std::size_t units = 0;
    while (pos < input.size() && units < capacity) {
        const auto byte = static_cast<std::uint8_t>(input[pos]);
        if (byte == '\r' || byte == '\n' || byte == '\0') {
            ++pos;
            continue;
        }
        Unit unit = 0;
        std::size_t length = 1;
        if (byte == '\\') {
            const std::optional<Escape> escape = escapeAt(input.substr(pos));
            // An escaped tab or line end is a break, which is not text.
            if (!escape || escape->byte == '\t' || escape->byte == '\n' || escape->byte == '\r')
                break;
            unit = unit_of[escape->byte];
            length = escape->length;
        } else if (byte == '\t' || byte == '{' || byte == '}') {
            break;
        } else {
            unit = unit_of[byte];
        }
        if (unit == 0)
            break;
        out[units++] = unit;
        pos += length;
    }
    return {pos, units};
}

template TakenText takeTextReference(std::string_view, char *, std::size_t, const std::array<char, 256> &);
template TakenText takeTextReference(std::string_view, char16_t *, std::size_t, const std::array<char16_t, 256> &);

} // namespace rtf
