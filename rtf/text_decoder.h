// Turns bytes of one code page into UTF-16, keeping the first byte of a
// double-byte character (or the start of a UTF-8 sequence) until the rest
// arrives, since RTF may split a character across \'hh escapes and text.
#pragma once

#include "rtf/buffer.h"
#include "rtf/code_page.h"

#include <cstdint>
#include <string_view>

namespace rtf {

class TextDecoder {
public:
    explicit TextDecoder(const CodePage &page) : page_(&page) {}

    const CodePage &codePage() const { return *page_; }

    // Switches to `page`; an incomplete character of the old page is first
    // ended as finish() does.
    void setCodePage(const CodePage &page, Buffer<char16_t> &out);

    // Appends the characters of `bytes` to `out`.
    void decode(std::string_view bytes, Buffer<char16_t> &out);
    void decodeByte(std::uint8_t byte, Buffer<char16_t> &out);

    // True while the start of a character waits for its remaining bytes.
    bool pending() const { return pending_bytes_ != 0; }

    // Ends an incomplete character, if any: a lone lead byte of a
    // double-byte page as its windows-1252 character, anything else as U+FFFD.
    void finish(Buffer<char16_t> &out);

private:
    void decodeUtf8(std::uint8_t byte, Buffer<char16_t> &out);

    const CodePage *page_;
    std::uint8_t lead_ = 0;       // double-byte pages: the waiting lead byte
    std::uint32_t code_point_ = 0; // UTF-8: the bits gathered so far
    int pending_bytes_ = 0;        // bytes received of an incomplete character
    int missing_bytes_ = 0;        // UTF-8: continuation bytes still expected
};

} // namespace rtf
