/*
 * Converts whole strings between the two encodings with the one-character helpers of
 * rtf/unicode.h, replacing malformed input instead of failing, and trims spaces.
 */
#include "rtf/utf.h"

#include "rtf/unicode.h"

#include <cstdint>

namespace rtf {

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // One byte a unit is enough for ASCII only; other text makes the string grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            cp = combineSurrogates(text[i], text[i + 1]);
            ++i;
        } else if (isSurrogate(cp)) {
            cp = kReplacementCharacter;
        }
        char bytes[4];
        out.append(bytes, appendUtf8(cp, bytes));
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    // No sequence gives more units than it has bytes.
    std::u16string out(text.size(), u'\0');
    char16_t *dest = out.data();
    while (!text.empty()) {
        const Utf8Sequence sequence = decodeUtf8(text);
        dest = appendUtf16OrReplacement(sequence, dest);
        // The length is at least 1, so the loop ends. A final E2 82 is taken as one incomplete
        // sequence of two bytes and gives one unit.
        text.remove_prefix(sequence.length);
    }
    out.resize(static_cast<std::size_t>(dest - out.data()));
    return out;
}

std::u16string_view trimSpaces(std::u16string_view text)
{
    // Text of spaces alone is used up here and comes back empty. The result points into the
    // caller's characters.
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

} // namespace rtf
