// UTF-8 and UTF-16 one character at a time: the program's one UTF-8 decoder,
// the surrogate helpers and the replacement character. The decoder only says
// what the bytes are; what a caller makes of bytes that are not UTF-8 is its
// own choice (the RTF reader writes U+FFFD, plain text reads such a byte as a
// character of its own code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

// U+FFFD, what stands for a character that cannot be read or written.
inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool isSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point of the pair `high`, `low` (a high and a low surrogate).
constexpr char32_t combineSurrogates(char16_t high, char16_t low)
{
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Writes `code_point` (U+0000 to U+10FFFF, no surrogate) at `out` as one
// UTF-16 unit or a surrogate pair; returns the end of what it wrote.
constexpr char16_t *appendUtf16(char32_t code_point, char16_t *out)
{
    if (code_point < 0x10000) {
        *out++ = static_cast<char16_t>(code_point);
        return out;
    }
    code_point -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    return out;
}

// Writes `code_point` (U+0000 to U+10FFFF, no surrogate) at `out` in UTF-8,
// one to four bytes; returns the end of what it wrote.
constexpr char *appendUtf8(char32_t code_point, char *out)
{
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xC0 | code_point >> 6);
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | code_point >> 12);
        *out++ = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | code_point >> 18);
        *out++ = static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// What the bytes at the start of a piece of UTF-8 hold.
struct Utf8Sequence {
    enum class Kind : std::uint8_t {
        // A well-formed sequence of `length` bytes for `code_point`: no
        // overlong form, no surrogate, nothing past U+10FFFF.
        Valid,
        // No character. The first byte starts no valid sequence; `length`
        // is how far the broken sequence goes by the bytes' high bits: 1 for
        // a byte that starts none (a continuation byte, F8 to FF), else the
        // lead byte and the continuation bytes after it, up to as many as it
        // announces (a sequence cut short, an overlong form, a surrogate or a
        // code point past U+10FFFF). A caller that reads each byte of broken
        // UTF-8 as a character of its own takes only the first byte and goes
        // on at the next.
        Invalid,
        // The bytes end before the sequence that the lead byte announces
        // does, and all `length` of them after the first are continuation
        // bytes: the next bytes decide. At the end of the text this is a
        // broken sequence as well.
        Incomplete,
    };
    Kind kind;
    std::uint8_t length;     // 1 to 4
    char32_t code_point = 0; // Valid only
};

// The number of bytes of the sequence that `lead` starts by its high bits:
// 1 for ASCII, 2 to 4 for C0 to F7, 0 for a continuation byte and F8 to FF.
constexpr int announcedUtf8Length(std::uint8_t lead)
{
    return lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
}

constexpr bool isUtf8Continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The sequence at the start of `bytes`, which must not be empty.
constexpr Utf8Sequence decodeUtf8(std::string_view bytes)
{
    using Kind = Utf8Sequence::Kind;
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const int length = announcedUtf8Length(lead);
    if (length == 1)
        return {Kind::Valid, 1, lead};
    if (length == 0)
        return {Kind::Invalid, 1};
    char32_t code_point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) == bytes.size())
            return {Kind::Incomplete, static_cast<std::uint8_t>(i)};
        const auto byte = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
        if (!isUtf8Continuation(byte))
            return {Kind::Invalid, static_cast<std::uint8_t>(i)};
        code_point = code_point << 6 | (byte & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000}; // the least code point of each length
    if (code_point < kLeast[length] || isSurrogate(code_point) || code_point > 0x10FFFF)
        return {Kind::Invalid, static_cast<std::uint8_t>(length)};
    return {Kind::Valid, static_cast<std::uint8_t>(length), code_point};
}

// Writes what the RTF engine reads `sequence` as at `out`: its code point in
// UTF-16, or one U+FFFD for a broken or incomplete one. Returns the end of
// what it wrote: never more units than the sequence has bytes.
constexpr char16_t *appendUtf16OrReplacement(const Utf8Sequence &sequence, char16_t *out)
{
    if (sequence.kind == Utf8Sequence::Kind::Valid)
        return appendUtf16(sequence.code_point, out);
    *out++ = kReplacementCharacter;
    return out;
}

} // namespace rtf
