// A paragraph's tab stops, as the reader reports them and the writer takes
// them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rtf {

// A tab stop: \txN at N twips from the left margin, of the kind that the
// word before it gives (\tqc, \tqr, \tqdec; left without one). Leaders
// (\tldot ...) are not kept: the editor cannot draw them.
enum class TabKind : std::uint8_t { Left, Center, Right, Decimal };

struct TabStop {
    int position = 0; // twips
    TabKind kind = TabKind::Left;

    friend bool operator==(const TabStop &, const TabStop &) = default;
};

// The stops in the order the file gives them; stops past kMax are dropped.
// Copies share the stops until one of them changes: the reader copies a
// paragraph's format at every group, and most paragraphs have none.
class TabStops {
public:
    static constexpr std::size_t kMax = 64;

    void add(TabStop stop);
    bool empty() const { return !stops_ || stops_->empty(); }
    const TabStop *begin() const { return stops_ ? stops_->data() : nullptr; }
    const TabStop *end() const { return stops_ ? stops_->data() + stops_->size() : nullptr; }

    friend bool operator==(const TabStops &a, const TabStops &b);

private:
    std::shared_ptr<std::vector<TabStop>> stops_;
};

} // namespace rtf
