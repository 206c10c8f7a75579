// The heights of a sequence of paragraphs and their running totals, for a
// layout that has to find the paragraph at a height and the height at which
// a paragraph starts without visiting the paragraphs before it.
//
// Heights are whole numbers in any unit the caller chooses (the editor's
// layout uses 1/64 pixel). Lookups and single updates are O(log n); splicing
// paragraphs in or out rebuilds the totals in O(n), a pass over a flat array.
#pragma once

#include <cstdint>
#include <vector>

class HeightIndex {
public:
    // Replaces every height.
    void assign(std::vector<std::int64_t> heights);
    // Replaces the `removed` heights from `first` on by `inserted` heights of
    // `each`; `first + removed` must not pass size().
    void splice(int first, int removed, int inserted, std::int64_t each);
    void set(int index, std::int64_t height);

    int size() const { return static_cast<int>(heights_.size()); }
    std::int64_t height(int index) const { return heights_[static_cast<std::size_t>(index)]; }
    // The sum of the heights before `index` (0 <= index <= size()).
    std::int64_t top(int index) const;
    std::int64_t total() const { return top(size()); }
    // The index whose range [top, top + height) holds `y`: 0 for a `y`
    // above the first, size() - 1 for one past the last; -1 when empty.
    int at(std::int64_t y) const;

private:
    void rebuild();

    std::vector<std::int64_t> heights_;
    std::vector<std::int64_t> tree_; // Fenwick tree over heights_, 1-based
};
