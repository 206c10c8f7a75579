/*
 * Splits a long list of heights into short runs and keeps two trees over them, one of the runs'
 * lengths and one of their sums. A query by index finds its run through the lengths, a query by
 * height through the sums, and both finish inside that run with the part before it subtracted. A
 * change that fits one run patches that run and its tree entries; a larger one remakes the
 * affected runs and then both trees.
 */
#include "editor/height_index.h"

#include <algorithm>

HeightIndex::HeightIndex(int run_length) : run_length_(std::max(1, run_length)) { }

// When empty, the last run is -1, so nothing is erased.
void HeightIndex::assign(std::vector<std::int64_t> heights) { replaceRuns(0, int(runs_.size()) - 1, heights); }

void HeightIndex::splice(int first, int removed, int inserted, std::int64_t each)
{
    if (removed == 0 && inserted == 0)
        return;
    if (runs_.empty()) {
        replaceRuns(0, -1, std::vector<std::int64_t>(std::size_t(inserted), each));
        return;
    }
    // An index on a boundary belongs to the run that starts there; size() gives the last run, so
    // appending extends it.
    const int run = runOf(first);
    const int start = int(lengths_.top(run));
    HeightRun &heights = runs_[std::size_t(run)];
    const int length = heights.size() - removed + inserted;
    // A run may not become empty, nor pass twice its made length. With run_length_ 4 and a run of
    // 6, removing 1 and inserting 3 gives 8 and stays here; inserting 4 gives 9 and is remade
    // below.
    if (first + removed <= start + heights.size() && length > 0 && length <= 2 * run_length_) {
        heights.splice(first - start, removed, inserted, each);
        lengths_.set(run, length);
        sums_.set(run, heights.total());
        size_ += inserted - removed;
        return;
    }
    // The runs the splice touches, and the next one too when they would
    // leave a short run behind, are made again.
    int last = removed == 0 ? run : runOf(first + removed - 1);
    const int end = int(lengths_.top(last + 1));
    if (end - start - removed + inserted < run_length_ / 2 && last + 1 < int(runs_.size()))
        ++last;
    std::vector<std::int64_t> spliced;
    spliced.reserve(std::size_t(lengths_.top(last + 1) - start - removed + inserted));
    for (int i = run; i <= last; ++i)
        runs_[std::size_t(i)].appendTo(spliced);
    const auto begin = spliced.begin() + (first - start);
    spliced.erase(begin, begin + removed);
    spliced.insert(spliced.begin() + (first - start), std::size_t(inserted), each);
    replaceRuns(run, last, spliced);
}

void HeightIndex::set(int index, std::int64_t height)
{
    const int run = runOf(index);
    HeightRun &heights = runs_[std::size_t(run)];
    const int local = index - int(lengths_.top(run));
    const std::int64_t change = height - heights.height(local);
    heights.add(local, change);
    // The run and its entry in sums_ must change by the same amount, or top() and at() would
    // disagree with the heights.
    sums_.add(run, change);
}

std::int64_t HeightIndex::height(int index) const
{
    const int run = runOf(index);
    return runs_[std::size_t(run)].height(index - int(lengths_.top(run)));
}

std::int64_t HeightIndex::top(int index) const
{
    // Also answers for an empty index, where runOf() would give -1.
    if (index >= size_)
        return total();
    const int run = runOf(index);
    return sums_.top(run) + runs_[std::size_t(run)].top(index - int(lengths_.top(run)));
}

int HeightIndex::at(std::int64_t y) const
{
    if (runs_.empty())
        return -1;
    // With run sums 100 and 50, a y of 120 lands in the second run and is looked up there as 20. A
    // y past the end gets the last run, whose own lookup stops at its last paragraph.
    const int run = sums_.at(y);
    return int(lengths_.top(run)) + runs_[std::size_t(run)].at(y - sums_.top(run));
}

// Runs of run_length_ paragraphs, or of about that where `heights` do not
// divide evenly; none when `heights` is empty.
void HeightIndex::replaceRuns(int first, int last, const std::vector<std::int64_t> &heights)
{
    const auto length = std::size_t(run_length_);
    // Rounds to the nearest number of runs, at least one: 9 heights at length 4 make 2 runs, cut
    // at 9 * 1 / 2 = 4 into 4 and 5.
    const std::size_t count = std::max<std::size_t>(1, (heights.size() + length / 2) / length);
    std::vector<HeightRun> made(heights.empty() ? 0 : count);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const auto begin = heights.begin() + std::ptrdiff_t(heights.size() * i / count);
        const auto end = heights.begin() + std::ptrdiff_t(heights.size() * (i + 1) / count);
        made[i].assign(std::vector<std::int64_t>(begin, end));
    }
    const auto from = runs_.begin() + first;
    runs_.erase(from, from + (last - first + 1));
    runs_.insert(runs_.begin() + first, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    indexRuns();
}

// Has to follow every change in which runs exist, since lookups trust that entry i of both trees
// describes runs_[i].
void HeightIndex::indexRuns()
{
    std::vector<std::int64_t> lengths;
    std::vector<std::int64_t> sums;
    lengths.reserve(runs_.size());
    sums.reserve(runs_.size());
    size_ = 0;
    for (const HeightRun &run : runs_) {
        lengths.push_back(run.size());
        sums.push_back(run.total());
        size_ += run.size();
    }
    lengths_.assign(std::move(lengths));
    sums_.assign(std::move(sums));
}
