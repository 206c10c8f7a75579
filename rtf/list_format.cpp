/*
 * Compares two lists here, where List is a complete type.
 */
#include "rtf/list_format.h"

namespace rtf {

bool sameValue(const List &a, const List &b) { return a == b; }

} // namespace rtf
