// How a paragraph's own numbering is described to other programs: the
// {\*\pn ...} words among the paragraph's words that make them show the
// paragraph as an item of a bulleted or numbered list, beside the label
// itself in {\pntext ...} for those that show the label as it stands.
#pragma once

#include "rtf/list_format.h"
#include "rtf/writer_tables.h"

#include <string>
#include <string_view>

namespace rtf {

// The paragraph numbering that other programs are told of for a label
// (without its tabs) in `format` where the file gave none: a number with
// '.' or ')' after it ("3.", "b)", "C.") makes a numbered item that starts
// there, any other label a bullet of that text, in the label's font.
ListRef numberingOfLabel(std::u16string_view label, const CharFormat &format);

// Appends a label's text as RTF: ASCII as it stands (\\, \{ and \}
// escaped), the rest as \uN?, which reads the same in any code page.
void appendLabelText(std::u16string_view text, std::string &out);

// The {\*\pn ...} group of a paragraph numbering as the file gave it:
// `list` must be one whose definition has paragraph_numbering. Its font
// and colour are numbered in `tables`.
std::string numberingWords(const List &list, WriterTables &tables);

} // namespace rtf
