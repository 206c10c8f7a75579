// The engine's throughput in memory: the tokenizer alone (as the reader
// drives it: plain text in bulk, the rest token by token), the reader into a
// sink that only counts and into a Document, the writer from a Document, and
// a round trip (reading into a Document and writing it), in MB of RTF a
// second, with the peak memory that reading adds. No process start, no file
// and no text output: the figures are the engine's alone, to compare builds
// of it, not programs. Then how the time grows with the font and colour tables.
#pragma once

#include "bench_options.h"

void measureEngine(const BenchOptions &options);
