#include "rtf/incremental_reader.h"

#include "rtf/parser.h"

namespace rtf {

IncrementalReader::IncrementalReader(std::string_view data, Sink &sink)
    : parser_(std::make_unique<Parser>(data.substr(data.find('{')), sink))
{
}

IncrementalReader::~IncrementalReader() = default;

bool IncrementalReader::readOn(std::size_t bytes) { return parser_->runFor(bytes); }

} // namespace rtf
