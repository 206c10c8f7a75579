// Generated RTF of every shape a user opens, each of about a given size and
// the same bytes on every run: prose, short and long paragraphs, the whole
// file as one paragraph, a format run every word, tables, double-byte
// Chinese in code page 936 and text written as \uN only.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct RtfShape {
    const char *name; // as given to --shapes
    const char *what; // as printed
    std::string (*make)(std::size_t bytes);
};

// In the order they are printed; "prose" is sampleRtf().
std::span<const RtfShape> rtfShapes();

// The shape of that name, or nullptr.
const RtfShape *rtfShapeNamed(std::string_view name);
