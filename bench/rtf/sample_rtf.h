// Generated RTF: of a given size that looks like a real editor's (Polish
// prose in code page 1250 as \'hh, some characters outside it as \uN,
// frequent changes of character format and some centred paragraphs), and
// with tables of fonts and colours as long as one likes.
#pragma once

#include <cstddef>
#include <string>

// About `bytes` bytes of RTF; the same size always gives the same document.
std::string sampleRtf(std::size_t bytes);

// A document with `count` fonts, numbered from 0 and named F0, F1, ... in
// charset 238, and `count` colours (red i % 256, green i / 256 % 256, blue 7
// for the i-th); its one paragraph is `count` runs of "x", the i-th in font
// i and colour i.
std::string manyFontsAndColoursRtf(int count);
