// The benchmark's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct BenchOptions {
    std::vector<std::string> shapes{"lines", "long-lines", "paragraph", "rtf"};
    std::vector<int> text_sizes{10, 50, 100}; // MiB
    std::vector<int> rtf_sizes{10, 50};       // MiB
    std::vector<std::string> programs{"wertyk", "kwrite", "gedit", "mousepad", "featherpad"};
    int runs = 3;
    double timeout_seconds = 60;
    std::string folder;   // where the documents and the runs' folders go; the temporary folder when empty
    std::string pictures; // where each run keeps the pictures it judged, when not empty
    std::string wertyk;   // the program; the one built beside the benchmark when empty
};

// Nullopt when the arguments are not understood.
std::optional<BenchOptions> parseOptions(int argc, char **argv);

extern const char kUsage[];
