// The heights of a sequence of paragraphs and their running totals, for a
// layout that has to find the paragraph at a height and the height at which
// a paragraph starts without visiting the paragraphs before it.
//
// Heights are whole numbers in any unit the caller chooses (the editor's
// layout uses 1/64 pixel). They are held in runs of about runLength()
// paragraphs, each a HeightRun (a Fenwick tree, eight bytes a paragraph),
// with the runs' lengths and sums in two more trees over the runs. A lookup,
// a paragraph's height and a single update are O(log n); splicing
// paragraphs in or out rebuilds only the runs it touches, and the trees over
// the runs when their number changes: O(run length + removed + inserted +
// n / run length), so that Enter at the top of a document of a million
// paragraphs costs what it costs at the end.
#pragma once

#include "editor/height_run.h"

#include <cstdint>
#include <vector>

class HeightIndex {
public:
    // `run_length` (at least 1) is the number of paragraphs a run holds
    // after it is made; it grows to twice that before it is split.
    explicit HeightIndex(int run_length = 1024);
    int runLength() const { return run_length_; }

    // Replaces every height.
    void assign(std::vector<std::int64_t> heights);
    // Replaces the `removed` heights from `first` on by `inserted` heights of
    // `each`; `first + removed` must not pass size().
    void splice(int first, int removed, int inserted, std::int64_t each);
    void set(int index, std::int64_t height);

    int size() const { return size_; }
    std::int64_t height(int index) const;
    // The sum of the heights before `index` (0 <= index <= size()).
    std::int64_t top(int index) const;
    std::int64_t total() const { return sums_.total(); }
    // The index whose range [top, top + height) holds `y`: 0 for a `y`
    // above the first, size() - 1 for one past the last; -1 when empty.
    int at(std::int64_t y) const;

private:
    // The run that holds paragraph `index`, the last one for size().
    int runOf(int index) const { return lengths_.at(index); }
    // Replaces the runs from `first` to `last` by runs made of `heights`.
    void replaceRuns(int first, int last, const std::vector<std::int64_t> &heights);
    void indexRuns();

    int run_length_;
    int size_ = 0;
    std::vector<HeightRun> runs_; // none empty
    HeightRun lengths_;           // per run, its number of paragraphs
    HeightRun sums_;              // per run, the sum of its heights
};
