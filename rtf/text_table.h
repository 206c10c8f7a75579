// What the tokenizer writes for each byte of body text that it takes in
// bulk (Tokenizer::takeText()): a table per code page, so that taking text
// costs one look-up per byte.
#pragma once

#include <array>
#include <cstdint>

namespace rtf {

// True for the bytes that end a run of plain text: \ { } CR LF TAB NUL.
constexpr bool endsText(std::uint8_t byte)
{
    return byte == '\\' || byte == '{' || byte == '}' || byte == '\r' || byte == '\n' || byte == '\t' || byte == 0;
}

// `plain[b]` is written for a raw byte b, `escaped[b]` for \'hh with hh = b
// and for \\ \{ \}. A 0 entry leaves the byte to Tokenizer::next(): in
// `plain` the bytes that end text, in `escaped` TAB, LF and CR (which an
// escape turns into a tab or a line break), and in both any byte whose unit
// is 0. `ascii` says that every byte below 0x80 that does not end text
// stands for the same ASCII character, which lets the tokenizer widen such
// bytes many at a time.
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

} // namespace rtf
