// RTF reader: reads RTF bytes and reports the document to a Sink, in one pass,
// without building a document of its own.
//
// Rejected (ReadStatus::NotRtf, the sink is not called at all): data whose
// first bytes, after an optional UTF-8 byte-order mark and ASCII white space,
// are not "{" followed by optional white space and "\rtf". Callers read such
// data as plain text.
//
// Everything else is read as far as it goes: a truncated file, unbalanced
// braces, unknown control words, bad hex escapes or junk after the closing
// brace never fail; the sink receives whatever text could be read, always
// ending with exactly one endDocument() call.
#pragma once

#include "rtf/sink.h"

#include <string_view>

namespace rtf {

enum class ReadStatus { Ok, NotRtf };

// True when `data` starts as RTF under the rule above.
bool looksLikeRtf(std::string_view data);

ReadStatus read(std::string_view data, Sink &sink);

} // namespace rtf
