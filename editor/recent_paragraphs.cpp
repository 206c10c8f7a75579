/*
 * Stamps each paragraph with a growing counter when it is used, forgets those with the smallest
 * stamps once too many are held, and carries stamps over to new numbers after an edit.
 */
#include "editor/recent_paragraphs.h"

#include <algorithm>

std::vector<int> RecentParagraphs::use(int number)
{
    used_[number] = ++clock_;
    // A quarter over the capacity before dropping, so that each drop pays
    // for a sort over many uses.
    const std::size_t limit = std::size_t(capacity_) + std::size_t(capacity_) / 4;
    if (used_.size() <= limit)
        return {};
    std::vector<std::pair<std::uint64_t, int>> by_age;
    by_age.reserve(used_.size());
    for (const auto &[paragraph, when] : used_)
        by_age.emplace_back(when, paragraph);
    // With a capacity of 8 the limit is 10, so the 11th paragraph makes three go. The one just
    // used has the largest stamp and stays.
    const auto keep_from = by_age.end() - capacity_;
    std::nth_element(by_age.begin(), keep_from, by_age.end());
    std::vector<int> dropped;
    dropped.reserve(std::size_t(keep_from - by_age.begin()));
    for (auto it = by_age.begin(); it != keep_from; ++it) {
        used_.erase(it->second);
        dropped.push_back(it->second);
    }
    return dropped;
}

void RecentParagraphs::splice(int first, int removed, int inserted)
{
    // A second map, since a new number may equal an old one not yet visited. For splice(5, 2, 3),
    // 4 stays, 5 and 6 go, 7 becomes 8.
    std::unordered_map<int, std::uint64_t> renumbered;
    renumbered.reserve(used_.size());
    for (const auto &[paragraph, when] : used_) {
        if (paragraph < first)
            renumbered.emplace(paragraph, when);
        else if (paragraph >= first + removed)
            renumbered.emplace(paragraph - removed + inserted, when);
    }
    used_ = std::move(renumbered);
}
