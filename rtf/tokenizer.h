// Cuts RTF bytes into tokens, touching each byte once. The tokenizer knows
// RTF's lexical rules only (control words, symbols, hex escapes, \bin data);
// what a token means is the reader's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

enum class TokenKind : std::uint8_t {
    End,          // no more input
    GroupStart,   // {
    GroupEnd,     // }
    ControlWord,  // \name with an optional parameter
    ControlSymbol,// \ and one character that is not a letter: `symbol`
    HexByte,      // \'hh: `byte` (a malformed escape gives no token at all)
    Text,         // a run of plain bytes: `data`
    Binary,       // the data of \binN: `data`, never tokenized
};

struct Token {
    TokenKind kind = TokenKind::End;
    // ControlWord: the name (letters only; empty when longer than
    // kMaxControlWordLength, so that it matches no known word).
    // Text and Binary: the bytes, a view into the input.
    std::string_view data;
    bool has_parameter = false;
    int parameter = 0;          // clamped to int's range
    std::uint8_t symbol = 0;    // ControlSymbol
    std::uint8_t byte = 0;      // HexByte
};

inline constexpr std::size_t kMaxControlWordLength = 32;

// True for the bytes that end a run of plain text: \ { } CR LF TAB NUL.
constexpr bool endsText(std::uint8_t byte)
{
    return byte == '\\' || byte == '{' || byte == '}' || byte == '\r' || byte == '\n' || byte == '\t' || byte == 0;
}

// What Tokenizer::takeText() writes for each byte of text: `plain[b]` for a
// raw byte b, `escaped[b]` for \'hh with hh = b and for \\ \{ \}. A 0 entry
// leaves the byte to next(): in `plain` the bytes that end text, in `escaped`
// TAB, LF and CR (which an escape turns into a tab or a line break), and in
// both any byte whose unit is 0.
// `ascii` says that every byte below 0x80 that does not end text stands for
// the same ASCII character, which lets takeText() widen such bytes many at a time.
template <typename Unit>
struct TextTable {
    std::array<Unit, 256> plain;
    std::array<Unit, 256> escaped;
    bool ascii;
};

// The table that writes the unit `unitOf(b)` for byte b.
template <typename Unit, typename UnitOf>
constexpr TextTable<Unit> makeTextTable(UnitOf unitOf)
{
    TextTable<Unit> table;
    table.ascii = true;
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<std::uint8_t>(b);
        Unit unit = unitOf(byte);
        table.plain[b] = endsText(byte) ? Unit(0) : unit;
        table.escaped[b] = byte == '\t' || byte == '\n' || byte == '\r' ? Unit(0) : unit;
        if (b < 0x80 && !endsText(byte) && unit != Unit(b))
            table.ascii = false;
    }
    return table;
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view input) : input_(input) {}

    // The next token. Raw CR and LF are dropped; a raw TAB comes as the
    // control word "tab", a backslash before CR or LF as "par"; NUL bytes
    // are dropped. Never reads past the input.
    Token next();

    // Takes what follows for as long as it is plain text, \'hh escapes or the
    // escaped \\ \{ \}, and writes it through `table` into `out` (room for
    // `capacity` units); raw CR, LF and NUL are dropped as next() drops them.
    // Returns the units written; stops before anything else, which next()
    // then returns, or when `out` is full. The fast path for body text: one
    // table look-up per byte.
    template <typename Unit>
    std::size_t takeText(Unit *out, std::size_t capacity, const TextTable<Unit> &table);

    // True when the next byte is plain text (neither a byte that ends text
    // nor the end of the input): next() would return a Text token.
    bool atPlainText() const { return pos_ < input_.size() && !endsText(static_cast<std::uint8_t>(input_[pos_])); }

    // Bytes consumed so far.
    std::size_t position() const { return pos_; }

private:
    Token controlWord();
    bool skipMalformedHex();
    Token afterBackslash();
    Token text();
    Token binary(int count);

    std::string_view input_;
    std::size_t pos_ = 0;
};

} // namespace rtf
