// The benchmark's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RtfShape;

struct BenchOptions {
    std::vector<int> sizes_mb{1, 10, 50};
    std::vector<const RtfShape *> shapes; // all of them unless chosen
    bool programs = true;                 // the first part, program against program
    bool engine = true;                   // the second part, the engine in memory
    bool others = true;                   // other programs beside ours in the first part
    int runs = 5;                         // of each program on each file, at most
    double budget_seconds = 60;           // a program's time on one file after which it is run no more
    double timeout_seconds = 180;         // one run, after which it is stopped
    int table_entries = 50000;            // fonts and colours of the table check; 0 leaves it out
    std::filesystem::path tool;           // rtf-tool
    std::filesystem::path dir;            // for the files; a fresh temporary folder unless given
};

inline constexpr const char *kUsage =
    "usage: rtf_bench [--sizes 1,10,50] [--shapes all|NAME,...] [--engine-only | --programs-only]\n"
    "                 [--no-others] [--runs 5] [--budget SECONDS] [--timeout SECONDS]\n"
    "                 [--tables 50000] [--tool RTF-TOOL] [--dir FOLDER]\n";

// Nullopt, with the reason on stderr, for a command line that is not understood.
std::optional<BenchOptions> parseBenchOptions(int argc, char **argv, const std::filesystem::path &default_tool);
