// The median, best and worst of repeated measurements.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
};

// Of at least one value; the median of an even count is the mean of the middle two.
inline Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

inline double median(std::vector<double> values) { return spreadOf(std::move(values)).median; }
