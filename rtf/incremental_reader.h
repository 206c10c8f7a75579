// Reading RTF a step at a time, for a caller that shows the document while
// the rest is still being read: the sink receives the same calls as from
// read() (reader.h), spread over the steps.
#pragma once

#include "rtf/sink.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace rtf {

class Parser;

class IncrementalReader {
public:
    // `data` must start as RTF (looksLikeRtf); it and `sink` must outlive
    // the reader.
    IncrementalReader(std::string_view data, Sink &sink);
    ~IncrementalReader();
    IncrementalReader(const IncrementalReader &) = delete;
    IncrementalReader &operator=(const IncrementalReader &) = delete;

    // Reads on until about `bytes` more of the data are taken (never
    // nothing, even for 0), or to the end, where the sink's endDocument() is called; returns whether any is
    // left to read (false from then on). A step may stop anywhere, inside a
    // group or a run of text: the reader keeps all it needs to go on.
    bool readOn(std::size_t bytes);

    // Bytes of the data taken so far. What lies before them is never read
    // again, so that a caller may give back their memory as the reading
    // goes on.
    std::size_t position() const;

private:
    std::size_t start_; // where the outer group opens in the data
    std::unique_ptr<Parser> parser_;
};

} // namespace rtf
