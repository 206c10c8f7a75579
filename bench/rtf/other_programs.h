// Runs other programs that turn RTF into text, to time them beside ours.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct OtherProgram {
    const char *name;       // as printed
    const char *executable; // looked up on PATH
};

// unrtf, AbiWord and LibreOffice, in the order they are printed.
const OtherProgram *otherPrograms(std::size_t *count);

bool isInstalled(const OtherProgram &program);

// Converts `rtf_file` to text with `program` (output into `work_dir`) and
// returns the wall-clock seconds, or nullopt when the program failed or ran
// longer than `timeout_seconds` (then *timed_out is set).
std::optional<double> timeConversion(const OtherProgram &program, const std::filesystem::path &rtf_file,
                                     const std::filesystem::path &work_dir, int timeout_seconds, bool *timed_out);
