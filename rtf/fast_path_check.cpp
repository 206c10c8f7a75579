/*
 * Feeds the same input to a fast step and to its reference and returns the first mismatch as a
 * readable sentence, or an empty string. For reading, a table of units per byte, from
 * unitsOfPage() or rawByteUnits(), drives both sides step by step through the input. For writing,
 * one call on each side covers the whole text, and the results are compared afterwards.
 */
#include "rtf/fast_path_check.h"

#include "rtf/tokenizer_text.h"

#include <algorithm>
#include <vector>

namespace rtf {

std::array<char16_t, 256> unitsOfPage(const CodePage &page)
{
    std::array<char16_t, 256> units{};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        units[b] = page.single(static_cast<std::uint8_t>(b));
    return units;
}

std::array<char, 256> rawByteUnits()
{
    std::array<char, 256> units{};
    for (int b = 0; b < 256; ++b)
        units[b] = static_cast<char>(b);
    return units;
}

template <typename Unit>
std::string takeTextDifference(std::string_view input, std::size_t capacity, const std::array<Unit, 256> &units)
{
    // Built from the same units the reference uses, so a mismatch comes from the steps or this
    // table, not from different mappings.
    const TextTable<Unit> table = makeTextTable<Unit>([&units](std::uint8_t b) { return units[b]; });
    // Exactly `capacity`, so that a sanitizer sees a store beyond the room.
    std::vector<Unit> fast(capacity), reference(capacity);
    for (std::size_t pos = 0; pos < input.size();) {
        const std::string_view rest = input.substr(pos);
        const TakenText a = takeTextFast(rest, fast.data(), capacity, table);
        const TakenText b = takeTextReference(rest, reference.data(), capacity, units);
        // The counts are compared first, so the units are looked at only when both sides took
        // equally many; what lies beyond them is ignored.
        if (a.bytes != b.bytes || a.units != b.units
            || !std::equal(fast.begin(), fast.begin() + static_cast<std::ptrdiff_t>(a.units), reference.begin()))
            return "from byte " + std::to_string(pos) + ": the fast step took " + std::to_string(a.bytes)
                   + " bytes for " + std::to_string(a.units) + " units, the reference " + std::to_string(b.bytes)
                   + " for " + std::to_string(b.units);
        // Both sides took the same number of bytes here. Moving on by one after an empty step
        // keeps the loop from standing still.
        pos += a.bytes == 0 ? 1 : a.bytes;
    }
    return {};
}

// The template's body is in this source file, so callers elsewhere can link only against the unit
// types instantiated here.
template std::string takeTextDifference(std::string_view, std::size_t, const std::array<char, 256> &);
template std::string takeTextDifference(std::string_view, std::size_t, const std::array<char16_t, 256> &);

std::string writeTextDifference(std::u16string_view text, const CodePage &page, LineState start)
{
    LineState fast_line = start;
    LineState reference_line = start;
    Buffer<char> fast;
    std::string reference;
    const ClassSet fast_classes = writeTextFast(text, TextEncoding(page), fast, fast_line);
    const ClassSet reference_classes = writeTextReference(text, page, reference, reference_line);
    if (fast.view() != reference)
        return "the fast loop wrote \"" + std::string(fast.view()) + "\", the reference \"" + reference + '"';
    if (fast_line.column != reference_line.column || fast_line.need_delimiter != reference_line.need_delimiter)
        return "the same output, but another line state after it";
    if (fast_classes != reference_classes)
        return "the same output, but the fast loop met classes " + std::to_string(fast_classes) + ", the reference "
               + std::to_string(reference_classes);
    return {};
}

} // namespace rtf
