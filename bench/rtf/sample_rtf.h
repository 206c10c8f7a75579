// Generated RTF of a given size that looks like a real editor's: Polish
// prose in code page 1250 as \'hh, some characters outside it as \uN,
// frequent changes of character format and some centred paragraphs.
#pragma once

#include <cstddef>
#include <string>

// About `bytes` bytes of RTF; the same size always gives the same document.
std::string sampleRtf(std::size_t bytes);
