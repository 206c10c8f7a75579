// The benchmark's table: for one document, the medians of each program's
// runs beside ours, their ratios to ours, and our goals.
#pragma once

#include "bench_documents.h"
#include "editor_runs.h"

#include <string>
#include <vector>

struct ProgramRuns {
    std::string program;
    std::vector<RunFigures> runs;
};

struct DocumentRuns {
    BenchDocument document;
    long bytes = 0;
    long characters = 0;
    std::vector<ProgramRuns> programs; // ours first, when it ran
};

void printHeader();
void printDocument(const DocumentRuns &runs);
