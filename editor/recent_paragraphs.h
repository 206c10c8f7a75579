// What a layout keeps of the paragraphs used most recently, up to a
// capacity: the text layouts of the paragraphs in view and near it, or the
// lines that Qt's cursor asks for. Every paragraph that keeps a text layout
// costs memory, half a kilobyte for a short one, so the others keep none.
//
// Paragraphs are known by number; splice() follows an edit that adds or
// removes paragraphs. Using a paragraph is O(1) on average; the ones to
// drop go in batches, so that dropping costs O(1) a use too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

template <typename Value>
class RecentParagraphs {
public:
    explicit RecentParagraphs(int capacity) : capacity_(std::size_t(capacity)) { }

    // The value kept for paragraph `number`, made with Value() when it has
    // none, and marked used now. When more paragraphs than the capacity have
    // been used, the least recently used are dropped, so that the capacity
    // stay, and their numbers appended to `dropped`. The reference stays
    // valid until this paragraph is dropped.
    Value &use(int number, std::vector<int> &dropped)
    {
        Entry &entry = used_[number];
        entry.used = ++clock_;
        // A quarter over the capacity before dropping, so that each drop
        // pays for a pass over many uses.
        if (used_.size() > capacity_ + capacity_ / 4)
            dropOldest(dropped);
        return entry.value;
    }

    // Whether paragraph `number` is kept, without marking it used.
    bool contains(int number) const { return used_.count(number) != 0; }

    // Follows `removed` paragraphs from `first` on replaced by `inserted`
    // ones: the removed ones are dropped, the ones after them renumbered.
    void splice(int first, int removed, int inserted)
    {
        if (removed == inserted) {
            // Typing within a paragraph: no number changes.
            std::erase_if(used_, [&](const auto &item) { return item.first >= first && item.first < first + removed; });
            return;
        }
        std::unordered_map<int, Entry> renumbered;
        renumbered.reserve(used_.size());
        for (auto &[number, entry] : used_) {
            if (number < first)
                renumbered.emplace(number, std::move(entry));
            else if (number >= first + removed)
                renumbered.emplace(number - removed + inserted, std::move(entry));
        }
        used_ = std::move(renumbered);
    }

    void clear() { used_.clear(); }

private:
    struct Entry {
        std::uint64_t used = 0;
        Value value{};
    };

    void dropOldest(std::vector<int> &dropped)
    {
        std::vector<std::pair<std::uint64_t, int>> by_age;
        by_age.reserve(used_.size());
        for (const auto &[number, entry] : used_)
            by_age.emplace_back(entry.used, number);
        const auto kept = by_age.end() - std::ptrdiff_t(capacity_);
        std::nth_element(by_age.begin(), kept, by_age.end());
        for (auto it = by_age.begin(); it != kept; ++it) {
            used_.erase(it->second);
            dropped.push_back(it->second);
        }
    }

    std::size_t capacity_;
    std::uint64_t clock_ = 0;
    std::unordered_map<int, Entry> used_;
};
