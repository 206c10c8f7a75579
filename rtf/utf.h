// Conversions between UTF-8 and UTF-16 for the library's callers and itself.
#pragma once

#include <string>
#include <string_view>

namespace rtf {

// A lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// Each broken sequence (as decodeUtf8() in rtf/unicode.h delimits it) and an
// incomplete one at the end become one U+FFFD each.
std::u16string utf8ToUtf16(std::string_view text);

// `text` without leading and trailing ASCII spaces.
std::u16string_view trimSpaces(std::u16string_view text);

} // namespace rtf
