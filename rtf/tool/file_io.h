// Whole files in and out with the system's calls, for the tool: one read
// into a buffer of the file's size, and writes that go on until everything
// is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file's bytes, or nullopt with errno set.
std::optional<std::string> readWholeFile(const char *path);

// Writes all of `bytes` to the descriptor; false with errno set on an error.
bool writeAll(int descriptor, std::string_view bytes);
