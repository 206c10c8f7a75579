/*
 * Keeps stops in a shared list that is cloned before a change when another copy holds it too.
 */
#include "rtf/tab_stops.h"

#include <algorithm>

namespace rtf {

void TabStops::add(TabStop stop)
{
    if (stops_ && stops_->size() >= kMax)
        return;
    if (!stops_)
        stops_ = std::make_shared<std::vector<TabStop>>();
    else if (stops_.use_count() > 1)
        stops_ = std::make_shared<std::vector<TabStop>>(*stops_);
    stops_->push_back(stop);
}

bool operator==(const TabStops &a, const TabStops &b)
{
    // Copies that still share a list match here without a stop being compared.
    return a.stops_ == b.stops_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace rtf
