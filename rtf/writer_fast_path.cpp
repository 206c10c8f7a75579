// The writer's tuned inner loop: each character's written form from a table
// of its code page, stored through a pointer. Its plain counterpart is
// writer_reference.cpp; tests and the fuzzer hold the two to the same output.
#include "rtf/writer_text.h"

#include "rtf/unicode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace rtf {
namespace {

const char kHex[] = "0123456789abcdef";

// Writes "\\uN?" at `out` with N as RTF's signed 16-bit number; returns
// the end of what it wrote (at most 9 bytes).
char *appendUnicode(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    out = std::to_chars(out, out + 6, static_cast<std::int16_t>(unit)).ptr;
    *out++ = '?';
    return out;
}

// The class of each block of 256 units as a set, 0 for a block of more than
// one class. Made before main() from the table of the blocks' classes,
// which is constant.
const std::array<ClassSet, 256> kBlockClasses = [] {
    std::array<ClassSet, 256> blocks{};
    for (std::size_t b = 0; b < blocks.size(); ++b)
        blocks[b] = kBlockClass[b] == kMixedBlock ? ClassSet{0} : classBit(static_cast<CharClass>(kBlockClass[b]));
    return blocks;
}();

// The classes of the units that go as \uN, for writeTextFast(): most from
// their block's; those of mixed blocks are asked one at a time, the last
// answer kept, as they come in repeats (a full-width comma, the first
// halves of emoji).
class UnitClasses {
public:
    ClassSet of(char16_t unit)
    {
        const ClassSet block = kBlockClasses[unit >> 8];
        if (block != 0)
            return block;
        if (unit != last_unit_) {
            last_unit_ = unit;
            last_ = classBit(classOf(unit));
        }
        return last_;
    }

private:
    char16_t last_unit_ = 0;
    ClassSet last_ = classBit(CharClass::Low); // U+0000's
};

} // namespace

TextEncoding::TextEncoding(const CodePage &page) : byte_of_(page.byteOfTable())
{
    bool ascii = page.asciiCompatible();
    // Bytes below 0x20 keep length 0: control characters go as \uN.
    for (int b = 0x20; b < 256; ++b) {
        auto c = static_cast<char>(b);
        const ClassSet classes = classBit(classOf(page.single(static_cast<std::uint8_t>(b))));
        if (ascii && b < 0x80 && c != '\\' && c != '{' && c != '}')
            forms_[b] = {{c}, 1, classes, {}};
        else if (ascii && b < 0x80)
            forms_[b] = {{'\\', c}, 2, classes, {}};
        else
            forms_[b] = {{'\\', '\'', kHex[b >> 4], kHex[b & 15]}, 4, classes, {}};
    }
}

ClassSet writeTextFast(std::u16string_view text, const TextEncoding &encoding, Buffer<char> &paragraph, LineState &line)
{
    if (text.empty())
        return 0;
    // The longest a unit becomes: a line break, a delimiter and "\u-32768?".
    constexpr std::size_t kMostPerUnit = 12;
    char *const start = paragraph.extend(text.size() * kMostPerUnit);
    char *out = start;
    std::size_t column = line.column;
    // A control word before ends at a space, unless an escape follows.
    if (line.need_delimiter && encoding.of(text[0]).length != 0 && encoding.of(text[0]).bytes[0] != '\\') {
        *out++ = ' ';
        ++column;
    }
    // Where the line must end; before the loop may be, when it is full already.
    char *line_end = out + (kLineLength - std::min(column, kLineLength));
    // Locals, as stores through `out` could change `encoding` for all the
    // compiler knows, which would reload its tables for every character.
    const std::uint8_t *const byte_of = encoding.byteOf();
    const TextEncoding::Form *const forms = encoding.forms();
    ClassSet classes = 0;
    UnitClasses unit_classes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out >= line_end) {
            *out++ = '\r';
            *out++ = '\n';
            line_end = out + kLineLength;
        }
        char16_t c = text[i];
        const TextEncoding::Form &form = forms[byte_of[c]];
        // Most text is of the code page; marked so, the loop keeps its
        // registers for it and the \uN branch goes out of line.
        if (form.length != 0) [[likely]] {
            std::memcpy(out, form.bytes, sizeof form.bytes); // room is there; only `length` counts
            out += form.length;
            classes |= form.classes;
            continue;
        }
        // A pair's halves go as two \uN; a half without its partner
        // cannot be read back, so it becomes U+FFFD.
        bool pair = isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
        bool lone = !pair && isSurrogate(c);
        c = lone ? kReplacementCharacter : c;
        classes |= unit_classes.of(c);
        out = appendUnicode(out, c);
        if (pair)
            out = appendUnicode(out, text[++i]);
    }
    line.column = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(kLineLength) + (out - line_end));
    line.need_delimiter = false;
    paragraph.shrink(text.size() * kMostPerUnit - static_cast<std::size_t>(out - start));
    return classes;
}

} // namespace rtf
