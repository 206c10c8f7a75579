#include "editor/height_run.h"

#include <algorithm>

namespace {

// The lowest set bit of `node`: how many heights the node sums.
std::size_t lowest(std::size_t node) { return node & (~node + 1); }

} // namespace

void HeightRun::assign(std::vector<std::int64_t> heights)
{
    tree_ = std::move(heights);
    build(0);
}

void HeightRun::splice(int first, int removed, int inserted, std::int64_t each)
{
    const auto kept = static_cast<std::size_t>(first);
    unbuild(kept);
    const auto begin = tree_.begin() + first;
    tree_.erase(begin, begin + removed);
    tree_.insert(tree_.begin() + first, static_cast<std::size_t>(inserted), each);
    build(kept);
}

void HeightRun::add(int index, std::int64_t change)
{
    for (std::size_t node = static_cast<std::size_t>(index) + 1; node <= tree_.size(); node += lowest(node))
        tree_[node - 1] += change;
}

void HeightRun::appendTo(std::vector<std::int64_t> &out) const
{
    HeightRun copy = *this;
    copy.unbuild(0);
    out.insert(out.end(), copy.tree_.begin(), copy.tree_.end());
}

// A node's sum less those of its children, which sum the heights below it.
std::int64_t HeightRun::height(int index) const
{
    const std::size_t node = static_cast<std::size_t>(index) + 1;
    std::int64_t height = tree_[node - 1];
    for (std::size_t step = 1; step < lowest(node); step *= 2)
        height -= tree_[node - step - 1];
    return height;
}

std::int64_t HeightRun::top(int index) const
{
    std::int64_t sum = 0;
    for (auto node = static_cast<std::size_t>(index); node > 0; node &= node - 1)
        sum += tree_[node - 1];
    return sum;
}

int HeightRun::at(std::int64_t y) const
{
    if (tree_.empty())
        return -1;
    // Descends the tree to the longest run of heights whose sum stays at or
    // below y; the index after that run holds y.
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 <= tree_.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next <= tree_.size() && tree_[next - 1] <= y) {
            position = next;
            y -= tree_[next - 1];
        }
    }
    return std::min(static_cast<int>(position), size() - 1);
}

// The heights after the first `kept` become the tree in place: each node
// passes its sum on to its parent, whose own sum is complete by the time it
// passes its own on. The nodes up to `kept` sum only heights before it and
// are complete already; those of them whose parents lie after it are the
// ones that the running total at `kept` reads, and pass their sums on first.
void HeightRun::build(std::size_t kept)
{
    const auto pass = [this](std::size_t node) {
        const std::size_t parent = node + lowest(node);
        if (parent <= tree_.size())
            tree_[parent - 1] += tree_[node - 1];
    };
    for (std::size_t node = kept; node > 0; node &= node - 1)
        pass(node);
    for (std::size_t node = kept + 1; node <= tree_.size(); ++node)
        pass(node);
}

// The reverse of build(kept), from the last node down: each node takes its
// sum back out of its parent while it still holds its children's, and the
// nodes up to `kept` take theirs out of the parents after it last.
void HeightRun::unbuild(std::size_t kept)
{
    const auto take = [this](std::size_t node) {
        const std::size_t parent = node + lowest(node);
        if (parent <= tree_.size())
            tree_[parent - 1] -= tree_[node - 1];
    };
    for (std::size_t node = tree_.size(); node > kept; --node)
        take(node);
    for (std::size_t node = kept; node > 0; node &= node - 1)
        take(node);
}
