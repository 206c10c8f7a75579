// The hex digits of RTF's \'hh escapes.
#pragma once

#include <array>
#include <cstdint>

namespace rtf {

inline constexpr std::array<std::int8_t, 256> kHexDigitValue = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] = static_cast<std::int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                    : -1);
    return values;
}();

// The value of the hex digit `c` (either case), or -1 when it is none.
inline int hexDigitValue(char c) { return kHexDigitValue[static_cast<unsigned char>(c)]; }

} // namespace rtf
