// How a list paragraph's label is described to other programs: the
// {\*\pn ...} words among the paragraph's words that make them show the
// paragraph as an item of a bulleted or numbered list, beside the label
// itself in {\pntext ...} for those that show the label as it stands.
#pragma once

#include <string>
#include <string_view>

namespace rtf {

// The {\*\pn ...} group for a paragraph whose label is `label` (without
// its tabs) in font number `font` (negative for none): a number with '.' or ')' after it
// ("3.", "b)", "C.") makes a numbered item that starts there, any other
// label a bullet of that text.
std::string listWords(std::u16string_view label, int font);

} // namespace rtf
