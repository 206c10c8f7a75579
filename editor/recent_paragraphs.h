// The paragraphs whose lines a layout keeps: the ones used most recently,
// up to a capacity. A layout holds the lines of the paragraphs in view and
// of those the caret and Qt's cursor ask about; the lines of every other
// paragraph cost memory for nothing, about a kilobyte for a short one.
//
// Paragraphs are known by number; splice() follows an edit that adds or
// removes paragraphs. Marking a paragraph used is O(1) on average; the ones
// to drop are handed back in batches, so that dropping costs O(1) a use
// too.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class RecentParagraphs {
public:
    explicit RecentParagraphs(int capacity) : capacity_(capacity) { }

    // Marks paragraph `number` used now. When more paragraphs than the
    // capacity have been used, returns the least recently used of them,
    // which are no longer counted, so that only the capacity stay.
    std::vector<int> use(int number);
    // Follows `removed` paragraphs from `first` on replaced by `inserted`
    // ones: the removed ones are forgotten, the ones after them renumbered.
    void splice(int first, int removed, int inserted);
    void clear() { used_.clear(); }
    bool contains(int number) const { return used_.count(number) != 0; }

private:
    int capacity_;
    std::uint64_t clock_ = 0;
    std::unordered_map<int, std::uint64_t> used_; // paragraph number -> when last used
};
