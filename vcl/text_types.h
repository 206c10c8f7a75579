// The framework's text type. Text is UTF-16, so that lengths and positions
// count the same units as the editor's positions (a character outside the
// Basic Multilingual Plane counts as two).
#pragma once

#include <string>

using String = std::u16string;
