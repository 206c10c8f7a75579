// Runs each tuned step and its plain reference version on the same input
// and tells where they part: for the tests and the fuzzer, which hold the
// two to the same results (see tokenizer_text.h and writer_text.h).
#pragma once

#include "rtf/code_page.h"
#include "rtf/writer_text.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rtf {

// The units the reader takes body text of a single-byte `page` in, and the
// bytes as they are, in which it takes text of other pages for the decoder.
std::array<char16_t, 256> unitsOfPage(const CodePage &page);
std::array<char, 256> rawByteUnits();

// Takes all of `input` with takeTextFast() and takeTextReference(), in room
// of `capacity` units, from each place where the step before stopped (a
// byte further on where it took nothing). Empty when the two agree
// throughout, else where they first differ.
template <typename Unit>
std::string takeTextDifference(std::string_view input, std::size_t capacity, const std::array<Unit, 256> &units);

// Writes `text` with writeTextFast() and writeTextReference() in `page`,
// each from `start`. Empty when output, line state and the classes met
// agree, else how they differ.
std::string writeTextDifference(std::u16string_view text, const CodePage &page, LineState start);

} // namespace rtf
