// Programs that turn an RTF file into text, run as whole processes, so that
// ours (rtf-tool text) and others can be timed alike.
#pragma once

#include "process_run.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct OtherProgram {
    const char *name;       // as printed
    const char *executable; // looked up on PATH
};

// unrtf, AbiWord and LibreOffice, in the order they are printed.
const OtherProgram *otherPrograms(std::size_t *count);

bool isInstalled(const OtherProgram &program);

// A conversion's command line and where its text ends up: a file of its
// own choosing, or its stdout, kept in `text_file` all the same.
struct ConversionCommand {
    std::vector<std::string> argv;
    std::filesystem::path text_file;
    bool text_on_stdout = false;
};

// How `program` converts `rtf_file`, writing into `work_dir`. LibreOffice
// gets a private profile there, so that a running LibreOffice or another
// run of the benchmark does not interfere.
ConversionCommand conversionCommand(const OtherProgram &program, const std::filesystem::path &rtf_file,
                                    const std::filesystem::path &work_dir);

// Our own tool, `rtf-tool text FILE`, writing the text into `work_dir`.
ConversionCommand toolCommand(const std::filesystem::path &tool, const std::filesystem::path &rtf_file,
                              const std::filesystem::path &work_dir);

struct Conversion {
    enum class Result {
        Converted,  // exit status 0 and some text
        Refused,    // exit status 0 but no text
        Failed,     // another exit status, or a signal
        TimedOut,   // stopped after the time allowed
        NotStarted, // the program could not be started
    };
    Result result = Result::NotStarted;
    ProcessRun process;
    std::uintmax_t text_bytes = 0;
    std::string complaint; // unless converted: how it ended and, unless timed out, the last line of its stderr
};

// Runs the conversion once, its text and stderr left in `work_dir`.
Conversion runConversion(const ConversionCommand &command, const std::filesystem::path &work_dir,
                         double timeout_seconds);
Conversion runConversion(const OtherProgram &program, const std::filesystem::path &rtf_file,
                         const std::filesystem::path &work_dir, double timeout_seconds);
