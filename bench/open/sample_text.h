// Generated plain text of a given size: Polish prose in UTF-8, one
// paragraph per line, as electronic books and notes are written.
#pragma once

#include <cstddef>
#include <string>

// About `bytes` bytes of text; the same size always gives the same text.
std::string sampleText(std::size_t bytes);
