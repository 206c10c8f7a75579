#include "editor/height_index.h"

#include <algorithm>

void HeightIndex::assign(std::vector<std::int64_t> heights)
{
    heights_ = std::move(heights);
    rebuild();
}

void HeightIndex::splice(int first, int removed, int inserted, std::int64_t each)
{
    const auto begin = heights_.begin() + first;
    heights_.erase(begin, begin + removed);
    heights_.insert(heights_.begin() + first, static_cast<std::size_t>(inserted), each);
    rebuild();
}

void HeightIndex::set(int index, std::int64_t height)
{
    const std::int64_t change = height - heights_[static_cast<std::size_t>(index)];
    heights_[static_cast<std::size_t>(index)] = height;
    for (std::size_t node = static_cast<std::size_t>(index) + 1; node < tree_.size(); node += node & (~node + 1))
        tree_[node] += change;
}

std::int64_t HeightIndex::top(int index) const
{
    std::int64_t sum = 0;
    for (auto node = static_cast<std::size_t>(index); node > 0; node &= node - 1)
        sum += tree_[node];
    return sum;
}

int HeightIndex::at(std::int64_t y) const
{
    if (heights_.empty())
        return -1;
    // Descends the tree to the longest run of heights whose sum stays at or
    // below y; the index after that run holds y.
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < tree_.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next < tree_.size() && tree_[next] <= y) {
            position = next;
            y -= tree_[next];
        }
    }
    return std::min(static_cast<int>(position), size() - 1);
}

// The linear construction: each node passes its sum on to its parent.
void HeightIndex::rebuild()
{
    tree_.assign(heights_.size() + 1, 0);
    for (std::size_t node = 1; node < tree_.size(); ++node) {
        tree_[node] += heights_[node - 1];
        const std::size_t parent = node + (node & (~node + 1));
        if (parent < tree_.size())
            tree_[parent] += tree_[node];
    }
}
