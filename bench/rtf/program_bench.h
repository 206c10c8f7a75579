// Program against program: our command-line tool, `rtf-tool text FILE`, and
// the other programs that turn RTF into text, each started as a whole
// process on the same file on disk, from launch until it has been reaped.
// The figures hold the programs' start, reading the file, their conversion
// and writing the text to a file; they leave out the generation of the file
// (already written and so in the page cache) and the disk flushing the
// text later. LibreOffice's profile is built by a warm-up run first.
#pragma once

#include "bench_options.h"

#include <filesystem>

void compareWholePrograms(const BenchOptions &options, const std::filesystem::path &dir);
