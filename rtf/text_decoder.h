// Turns bytes of one code page into UTF-16, keeping the first byte of a
// double-byte character (or the start of a UTF-8 sequence) until the rest
// arrives, since RTF may split a character across \'hh escapes and text.
#pragma once

#include "rtf/buffer.h"
#include "rtf/code_page.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rtf {

class TextDecoder {
public:
    explicit TextDecoder(const CodePage &page) : page_(&page) { }

    const CodePage &codePage() const { return *page_; }

    // Switches to `page`; an incomplete character of the old page is first
    // ended as finish() does.
    void setCodePage(const CodePage &page, Buffer<char16_t> &out);

    // Appends the characters of `bytes` to `out`. In UTF-8 each broken
    // sequence (as decodeUtf8() delimits it) becomes one U+FFFD.
    void decode(std::string_view bytes, Buffer<char16_t> &out);
    void decodeByte(std::uint8_t byte, Buffer<char16_t> &out);

    // True while the start of a character waits for its remaining bytes.
    bool pending() const { return pending_bytes_ != 0; }

    // Ends an incomplete character, if any: a lone lead byte of a
    // double-byte page as its windows-1252 character, anything else as U+FFFD.
    void finish(Buffer<char16_t> &out);

private:
    void decodeDoubleByte(std::uint8_t byte, Buffer<char16_t> &out);
    void decodeUtf8(std::string_view bytes, Buffer<char16_t> &out);
    std::string_view completePendingUtf8(std::string_view bytes, Buffer<char16_t> &out);

    const CodePage *page_;
    // The start of a character that waits for the rest: a double-byte page's
    // lead byte, or up to three bytes of a UTF-8 sequence (and room to try
    // the next byte with them).
    std::array<char, 4> pending_{};
    std::size_t pending_bytes_ = 0;
};

} // namespace rtf
