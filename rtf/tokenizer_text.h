// The tokenizer's step for body text, twice: tuned, as Tokenizer::takeText()
// uses it, and plainly, one byte at a time, to check the tuned one against.
// Both take what `input` starts with for as long as it is plain text, \'hh
// escapes or the escaped \\ \{ \}, write it into `out` (room for `capacity`
// units) and drop raw CR, LF and NUL; they stop before anything else
// (a byte that ends text, a malformed or control-character escape, a byte
// whose unit is 0) or when `out` is full.
#pragma once

#include "rtf/text_table.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace rtf {

struct TakenText {
    std::size_t bytes; // of the input
    std::size_t units; // written to `out`
};

// Writes through `table`. May write into all of `out`'s room beyond the
// units it reports.
template <typename Unit>
TakenText takeTextFast(std::string_view input, Unit *out, std::size_t capacity, const TextTable<Unit> &table);

// Writes `unit_of[b]` for byte b, the values that `table` above is made of
// (makeTextTable()), applying RTF's rules itself.
template <typename Unit>
TakenText takeTextReference(std::string_view input, Unit *out, std::size_t capacity,
                            const std::array<Unit, 256> &unit_of);

} // namespace rtf
