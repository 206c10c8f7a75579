// How the writer writes text, twice: tuned, as the writer uses it, and
// plainly, one character at a time, to check the tuned one against. In the
// code page of the text's font, ASCII goes as it is (RTF's \ { } escaped),
// the page's other characters as \'hh and everything else as \uN with a "?"
// for old readers (a surrogate pair as two \uN, a lone surrogate as U+FFFD's);
// control characters always as \uN, so that no reader takes them for RTF's
// own. A line ends ("\r\n") before the first character that would start
// beyond kLineLength bytes, where readers ignore a break.
#pragma once

#include "rtf/associated_fonts.h"
#include "rtf/buffer.h"
#include "rtf/code_page.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtf {

// A line of output ends at the first safe place after this many bytes.
inline constexpr std::size_t kLineLength = 200;

// Where the output stands when text is appended.
struct LineState {
    std::size_t column = 0;      // bytes since the last line break
    bool need_delimiter = false; // a control word came last: text that starts as itself needs a space first
};

// The written form of each character of one code page, for writeTextFast():
// the page's byte for a character, then that byte's form ("a", "\\{", "\\'e6").
class TextEncoding {
public:
    struct Form {
        char bytes[4];
        std::uint8_t length; // 0: the byte is not written as itself, the character goes as \uN
        ClassSet classes;    // the class of the byte's character
        std::uint8_t unused[2];
    };
    // Eight bytes, so that finding a byte's form is one scaled load in the
    // inner loop rather than a multiplication before it.
    static_assert(sizeof(Form) == 8);

    // Valid as long as `page`, which is to say for the program's run.
    explicit TextEncoding(const CodePage &page);

    const Form &of(char16_t c) const { return forms_[byte_of_[c]]; }
    const std::uint8_t *byteOf() const { return byte_of_; }
    const Form *forms() const { return forms_.data(); }

private:
    const std::uint8_t *byte_of_; // the code page's byte for each UTF-16 unit, 0 for none
    std::array<Form, 256> forms_{};
};

// Appends `text` to `out` in `encoding` and updates `line` (empty text
// changes nothing); returns the classes of the characters written (a lone
// surrogate's being U+FFFD's), which the writer needs to know which fonts
// a reader must have in force for them. The writer's inner loop: one pass
// with a pointer into room made beforehand.
ClassSet writeTextFast(std::u16string_view text, const TextEncoding &encoding, Buffer<char> &out, LineState &line);

// The same from the code page alone, applying the rules above itself.
ClassSet writeTextReference(std::u16string_view text, const CodePage &page, std::string &out, LineState &line);

} // namespace rtf
