// Automatic access keys of a menu group (the menu bar, or one menu).
#pragma once

#include "vcl/text_types.h"

#include <vector>

// Gives each caption, in order, an access key: its first character whose
// upper-case form (only a-z change case) is one of 0-9 or A-Z and is not yet
// taken by an earlier caption of the group. The result marks the key with
// "&" before it, as Qt shows it; a literal "&" comes out as "&&", and a
// caption with no free character gets no marker.
std::vector<String> withAccessKeys(const std::vector<String> &captions);
