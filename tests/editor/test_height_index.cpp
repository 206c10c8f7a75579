// The height index answers as a plain list of heights does: every height,
// every running total and the paragraph at every height that matters (the
// edges of each paragraph, above the first and past the last), after
// assigning, splicing in and out at the start, the middle and the end, and
// setting single heights, over sizes around the tree's powers of two, in
// runs of a few paragraphs (so that splices cross, split and merge them) and
// of the default length.
#include "editor/height_index.h"

#include <QTest>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The answer of at() from the heights themselves: past the longest run of
// leading heights whose sum stays at or below y.
int modelAt(const std::vector<std::int64_t> &heights, std::int64_t y)
{
    if (heights.empty())
        return -1;
    int count = 0;
    std::int64_t sum = 0;
    while (count < int(heights.size()) && sum + heights[std::size_t(count)] <= y)
        sum += heights[std::size_t(count++)];
    return std::min(count, int(heights.size()) - 1);
}

bool matches(const HeightIndex &index, const std::vector<std::int64_t> &heights, QString &failure)
{
    if (index.size() != int(heights.size())) {
        failure = u"size %1 instead of %2"_qs.arg(index.size()).arg(heights.size());
        return false;
    }
    std::int64_t top = 0;
    for (int i = 0; i <= index.size(); ++i) {
        if (index.top(i) != top) {
            failure = u"top(%1) %2 instead of %3"_qs.arg(i).arg(index.top(i)).arg(top);
            return false;
        }
        const std::int64_t height = i < index.size() ? heights[std::size_t(i)] : 0;
        if (i < index.size() && index.height(i) != height) {
            failure = u"height(%1) %2 instead of %3"_qs.arg(i).arg(index.height(i)).arg(height);
            return false;
        }
        for (const std::int64_t y : {top - 1, top, top + height - 1, top + height}) {
            if (index.at(y) != modelAt(heights, y)) {
                failure = u"at(%1) %2 instead of %3"_qs.arg(y).arg(index.at(y)).arg(modelAt(heights, y));
                return false;
            }
        }
        top += height;
    }
    return true;
}

} // namespace

class TestHeightIndex : public QObject {
    Q_OBJECT
private slots:
    void answersAsTheHeights_data();
    void answersAsTheHeights();
};

void TestHeightIndex::answersAsTheHeights_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("runLength");
    for (const int run_length : {1, 3, HeightIndex().runLength()})
        for (const int size : {0, 1, 2, 3, 7, 8, 9, 64, 100, 1000})
            QTest::addRow("%d in runs of %d", size, run_length) << size << run_length;
}

void TestHeightIndex::answersAsTheHeights()
{
    QFETCH(int, size);
    QFETCH(int, runLength);
    std::mt19937 random(std::uint32_t(size) + 1);
    const auto some = [&](int below) { return below <= 0 ? 0 : int(random() % std::uint32_t(below)); };
    std::vector<std::int64_t> heights(static_cast<std::size_t>(size));
    for (std::int64_t &height : heights)
        height = 64 * (1 + some(40)) + some(64);
    HeightIndex index(runLength);
    index.assign(heights);
    QString failure;
    QVERIFY2(matches(index, heights, failure), qPrintable(u"assigned: "_qs + failure));
    for (int step = 0; step < 60; ++step) {
        const int count = int(heights.size());
        QString what;
        if (step % 3 == 2 && count > 0) {
            const int at = some(count);
            const std::int64_t height = some(3) == 0 ? 0 : 64 * some(100);
            index.set(at, height);
            heights[std::size_t(at)] = height;
            what = u"set %1"_qs.arg(at);
        } else {
            // At the start, at the end or anywhere; everything at times.
            const int first = step % 5 == 0 ? 0 : step % 5 == 1 ? count : some(count + 1);
            const int removed = step % 11 == 10 ? count - first : some(std::min(count - first, 20) + 1);
            const int inserted = some(20);
            const std::int64_t each = 64 * some(30);
            index.splice(first, removed, inserted, each);
            const auto begin = heights.begin() + first;
            heights.erase(begin, begin + removed);
            heights.insert(heights.begin() + first, std::size_t(inserted), each);
            what = u"%1 from %2 replaced by %3"_qs.arg(removed).arg(first).arg(inserted);
        }
        QVERIFY2(matches(index, heights, failure), qPrintable(what + u": "_qs + failure));
        QCOMPARE(index.total(), std::accumulate(heights.begin(), heights.end(), std::int64_t(0)));
    }
}

QTEST_MAIN(TestHeightIndex)
#include "test_height_index.moc"
