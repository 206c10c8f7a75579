// Cuts RTF bytes into tokens, touching each byte once. The tokenizer knows
// RTF's lexical rules only (control words, symbols, hex escapes, \bin data);
// what a token means is the reader's business.
#pragma once

#include "rtf/text_table.h"
#include "rtf/tokenizer_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

enum class TokenKind : std::uint8_t {
    End,           // no more input
    GroupStart,    // {
    GroupEnd,      // }
    ControlWord,   // \name with an optional parameter
    ControlSymbol, // \ and one character that is not a letter: `symbol`
    HexByte,       // \'hh: `byte` (a malformed escape gives no token at all)
    Text,          // a run of plain bytes: `data`
    Binary,        // the data of \binN: `data`, never tokenized
};

struct Token {
    TokenKind kind = TokenKind::End;
    // ControlWord: the name (letters only; empty when longer than
    // kMaxControlWordLength, so that it matches no known word).
    // Text and Binary: the bytes, a view into the input.
    std::string_view data;
    bool has_parameter = false;
    int parameter = 0;       // clamped to int's range
    std::uint8_t symbol = 0; // ControlSymbol
    std::uint8_t byte = 0;   // HexByte
};

// The word's parameter, or `fallback` when it has none.
inline int parameterOr(const Token &token, int fallback) { return token.has_parameter ? token.parameter : fallback; }

inline constexpr std::size_t kMaxControlWordLength = 32;

class Tokenizer {
public:
    explicit Tokenizer(std::string_view input) : input_(input) { }

    // The next token. Raw CR and LF are dropped; a raw TAB comes as the
    // control word "tab", a backslash before CR or LF as "par"; NUL bytes
    // are dropped. Never reads past the input.
    Token next();

    // Takes what follows for as long as it is plain text, \'hh escapes or the
    // escaped \\ \{ \}, and writes it through `table` into `out` (room for
    // `capacity` units); raw CR, LF and NUL are dropped as next() drops them.
    // Returns the units written; stops before anything else, which next()
    // then returns, or when `out` is full. The fast path for body text: one
    // table look-up per byte (takeTextFast()).
    template <typename Unit>
    std::size_t takeText(Unit *out, std::size_t capacity, const TextTable<Unit> &table)
    {
        TakenText taken = takeTextFast(input_.substr(pos_), out, capacity, table);
        pos_ += taken.bytes;
        return taken.units;
    }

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
