/*
 * Drives a Parser from the data's first '{' and reports its position counted from the start of the
 * whole data.
 */
#include "rtf/incremental_reader.h"

#include "rtf/parser.h"

namespace rtf {

IncrementalReader::IncrementalReader(std::string_view data, Sink &sink)
    : start_(data.find('{')), parser_(std::make_unique<Parser>(data.substr(start_), sink))
{
}

// Defined here because unique_ptr can only delete a complete Parser.
IncrementalReader::~IncrementalReader() = default;

bool IncrementalReader::readOn(std::size_t bytes) { return parser_->runFor(bytes); }

std::size_t IncrementalReader::position() const { return start_ + parser_->position(); }

} // namespace rtf
