#include "first_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// A row through a line of text crosses at least this many separate
// strokes, and the line is at least this wide: a document's first line is
// a long one, where a tab's or a title's new name is short.
constexpr int kTextStrokes = 20;
constexpr int kLeastWidth = 200;
// A line's rows, at most, above and below the first row of many strokes.
constexpr int kLineReach = 24;
// Fewer pixels than this are no line of text.
constexpr long kLeastInk = 40;
constexpr int kShiftRows = 150;

bool newInk(const DarkMask &empty, const DarkMask &with_document, int x, int y)
{
    return with_document.dark(x, y) && (y >= empty.height() || !empty.dark(x, y));
}

struct RowInk {
    int strokes = 0;
    int pixels = 0;
};

RowInk newInkInRow(const DarkMask &empty, const DarkMask &with_document, int y)
{
    RowInk ink;
    bool in_stroke = false;
    for (int x = 0; x < with_document.width(); ++x) {
        const bool dark = newInk(empty, with_document, x, y);
        ink.strokes += dark && !in_stroke;
        ink.pixels += dark;
        in_stroke = dark;
    }
    return ink;
}

// Text is drawn on a light ground: a row of it is mostly light. A window
// not painted yet is all black.
bool textRow(const DarkMask &empty, const DarkMask &with_document, int y)
{
    const RowInk ink = newInkInRow(empty, with_document, y);
    return ink.strokes >= kTextStrokes && ink.pixels <= with_document.width() / 2;
}

// The bits of word `w` that lie in columns [left, right).
std::uint64_t columnsOf(int w, int left, int right)
{
    std::uint64_t bits = 0;
    for (int x = std::max(left, w * 64); x < std::min(right, w * 64 + 64); ++x)
        bits |= std::uint64_t(1) << (x % 64);
    return bits;
}

} // namespace

std::optional<FirstLine> firstLineOf(const DarkMask &empty, const DarkMask &with_document)
{
    if (empty.width() != with_document.width())
        return std::nullopt;
    int first = 0;
    while (first < with_document.height() && !textRow(empty, with_document, first))
        ++first;
    if (first == with_document.height())
        return std::nullopt;
    const auto hasInk = [&](int y) { return newInkInRow(empty, with_document, y).pixels > 0; };
    FirstLine line{first, first + 1, with_document.width(), 0};
    while (line.top > 0 && first - line.top < kLineReach && hasInk(line.top - 1))
        --line.top;
    while (line.bottom < with_document.height() && line.bottom - first < kLineReach && hasInk(line.bottom))
        ++line.bottom;
    long ink = 0;
    for (int y = line.top; y < line.bottom; ++y) {
        for (int x = 0; x < with_document.width(); ++x) {
            if (newInk(empty, with_document, x, y)) {
                line.left = std::min(line.left, x);
                line.right = std::max(line.right, x + 1);
                ++ink;
            }
        }
    }
    if (ink < kLeastInk || line.right - line.left < kLeastWidth)
        return std::nullopt;
    return line;
}

bool showsLine(const DarkMask &picture, const DarkMask &with_document, const FirstLine &line)
{
    if (picture.width() != with_document.width())
        return false;
    const int first_word = line.left / 64, end_word = (line.right + 63) / 64;
    std::vector<std::uint64_t> columns;
    for (int w = first_word; w < end_word; ++w)
        columns.push_back(columnsOf(w, line.left, line.right));
    const auto inLine = [&](std::span<const std::uint64_t> row, int w) {
        return row[std::size_t(w)] & columns[std::size_t(w - first_word)];
    };
    long ink = 0;
    for (int y = line.top; y < line.bottom; ++y)
        for (int w = first_word; w < end_word; ++w)
            ink += std::popcount(inLine(with_document.row(y), w));
    for (int shift = -kShiftRows; shift <= kShiftRows; ++shift) {
        if (line.top + shift < 0 || line.bottom + shift > picture.height())
            continue;
        long amiss = 0;
        for (int y = line.top; y < line.bottom && amiss <= ink / 10; ++y) {
            const auto wanted = with_document.row(y), seen = picture.row(y + shift);
            for (int w = first_word; w < end_word; ++w)
                amiss += std::popcount(inLine(wanted, w) ^ inLine(seen, w));
        }
        if (amiss <= ink / 10)
            return true;
    }
    return false;
}
