// The heights of a run of paragraphs in one Fenwick tree, eight bytes a
// paragraph with no copy of the heights beside it: a lookup, a paragraph's
// height and a single update are O(log n). Splicing paragraphs in or out
// turns the tree after the splice back into the heights and builds it
// again, passes over a flat array from the splice on: HeightIndex keeps
// runs short, so that a splice anywhere in a long document stays cheap.
#pragma once

#include <cstdint>
#include <vector>

class HeightRun {
public:
    // Replaces every height.
    void assign(std::vector<std::int64_t> heights);
    // Replaces the `removed` heights from `first` on by `inserted` heights of
    // `each`; `first + removed` must not pass size().
    void splice(int first, int removed, int inserted, std::int64_t each);
    void set(int index, std::int64_t height) { add(index, height - this->height(index)); }
    void add(int index, std::int64_t change);
    // Appends every height, in order, to `out`.
    void appendTo(std::vector<std::int64_t> &out) const;

    int size() const { return static_cast<int>(tree_.size()); }
    std::int64_t height(int index) const;
    // The sum of the heights before `index` (0 <= index <= size()).
    std::int64_t top(int index) const;
    std::int64_t total() const { return top(size()); }
    // The index whose range [top, top + height) holds `y`: 0 for a `y`
    // above the first, size() - 1 for one past the last; -1 when empty.
    int at(std::int64_t y) const;

private:
    // Turn the heights after the first `kept` into the tree and back; the
    // nodes of the first `kept` must hold the tree already.
    void build(std::size_t kept);
    void unbuild(std::size_t kept);

    // Node j (1-based, at tree_[j - 1]) holds the sum of the heights j - lowest(j) + 1 to j.
    std::vector<std::int64_t> tree_;
};
