// Code pages as lookup tables: each is built once from iconv, the first time a
// document needs it, and is shared read-only for the rest of the program's run.
// Decoding a byte is then an array access, never a call into iconv.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace rtf {

// Windows code page numbers with a meaning of their own here.
inline constexpr int kSymbolCodePage = 42; // symbol fonts: byte b is U+F000 + b
inline constexpr int kUtf8CodePage = 65001;
inline constexpr int kFallbackCodePage = 1252;

class CodePage {
public:
    enum class Kind : std::uint8_t { SingleByte, DoubleByte, Utf8 };

    // The table of Windows code page `number`. A number that iconv cannot
    // convert (0, negative, unknown) gives windows-1252's table instead. The
    // result lives as long as the program; safe to call from any thread.
    static const CodePage &get(int number);

    int number() const { return number_; }
    Kind kind() const { return kind_; }

    // The character of a single byte; U+FFFD where the byte means nothing on
    // its own (a lead byte of a double-byte page, or an unassigned byte).
    char16_t single(std::uint8_t byte) const { return single_[byte]; }

    // Double-byte pages: whether `byte` starts a two-byte character, and the
    // character of a pair (U+FFFD for a pair the page does not define).
    bool isLeadByte(std::uint8_t byte) const { return lead_[byte]; }
    char16_t pair(std::uint8_t lead, std::uint8_t trail) const;

    // The byte that stands for `c` on its own, or 0 when there is none: any
    // such byte of a single-byte page, only bytes below 0x80 of other pages.
    std::uint8_t byteOf(char16_t c) const { return reverse_[c]; }
    // All of byteOf() as one table of 65536 entries, valid as long as the page.
    const std::uint8_t *byteOfTable() const { return reverse_.get(); }

    // True when every byte below 0x80 stands for the same ASCII character.
    bool asciiCompatible() const { return ascii_compatible_; }

    // Builds the table; use get() instead, which builds each page once.
    explicit CodePage(int number);

private:
    void buildFromIconv(const std::string &iconv_name);
    void buildSymbol();
    void buildReverse();

    int number_;
    Kind kind_ = Kind::SingleByte;
    bool ascii_compatible_ = true;
    std::array<char16_t, 256> single_{};
    std::array<bool, 256> lead_{};
    std::unique_ptr<char16_t[]> pairs_;       // 65536 entries, DoubleByte only
    std::unique_ptr<std::uint8_t[]> reverse_; // 65536 entries, 0 = none
};

// The code page that RTF's \fcharset value `charset` selects, or 0 when the
// charset has none of its own (1 "default", 3 and unknown values), in which
// case the document's code page applies.
int codePageOfCharset(int charset);

} // namespace rtf
