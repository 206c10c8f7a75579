// The writer's inner loop of writer_fast_path.cpp, written plainly: one
// character at a time, its written form worked out from the code page each
// time. Only tests and the fuzzer call it.
#include "rtf/writer_text.h"

#include "rtf/unicode.h"

#include <cstdio>

namespace rtf {
namespace {

// "\\uN?" with N as RTF's signed 16-bit number.
std::string unicodeEscape(char16_t unit) { return "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?"; }

// How `c` is written in `page`, when it is written as a byte of the page.
std::string byteForm(char16_t c, const CodePage &page)
{
    const std::uint8_t byte = page.byteOf(c);
    if (byte < 0x20) // no byte, or a control character
        return {};
    if (page.asciiCompatible() && byte < 0x80) {
        const char ascii = static_cast<char>(byte);
        return ascii == '\\' || ascii == '{' || ascii == '}' ? std::string{'\\', ascii} : std::string{ascii};
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\'%02x", byte);
    return escape;
}

} // namespace

ClassSet writeTextReference(std::u16string_view text, const CodePage &page, std::string &out, LineState &line)
{
    if (text.empty())
        return 0;
    if (line.need_delimiter && !byteForm(text[0], page).empty() && byteForm(text[0], page)[0] != '\\') {
        out += ' ';
        ++line.column;
    }
    line.need_delimiter = false;
    ClassSet classes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (line.column >= kLineLength) {
            out += "\r\n";
            line.column = 0;
        }
        std::string form = byteForm(text[i], page);
        const bool pair = isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        const char16_t written = isSurrogate(text[i]) && !pair ? kReplacementCharacter : text[i];
        classes |= classBit(classOf(written));
        if (form.empty() && pair) {
            form = unicodeEscape(text[i]) + unicodeEscape(text[i + 1]);
            ++i;
        } else if (form.empty()) {
            form = unicodeEscape(written);
        }
        out += form;
        line.column += form.size();
    }
    return classes;
}

} // namespace rtf
