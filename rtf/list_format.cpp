#include "rtf/list_format.h"

namespace rtf {

bool operator==(const ListRef &a, const ListRef &b) { return a.get() == b.get() || (a.get() && b.get() && *a == *b); }

} // namespace rtf
