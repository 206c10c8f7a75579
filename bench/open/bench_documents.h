// The documents the benchmark opens, generated: plain text in 80-character
// lines, in 650-character lines and as one paragraph, and RTF that looks
// like a word processor's (Polish prose, frequent changes of format).
#pragma once

#include <string>

struct BenchDocument {
    std::string shape; // "lines", "long-lines", "paragraph" or "rtf"
    int mib = 0;       // its size, in MiB (it may end a line or a group later)

    bool rtf() const { return shape == "rtf"; }
    std::string name() const { return shape + "-" + std::to_string(mib); }
    // What it is, for the table: "plain text, 80-character lines".
    std::string description() const;
};

// Writes the document to `path`; returns its characters as the editor
// holds them (paragraph breaks counted once). Throws std::runtime_error
// when the file cannot be written.
long writeDocument(const BenchDocument &document, const std::string &path);
