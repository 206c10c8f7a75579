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
//
// What the sink receives: the body's text, with \'hh and raw bytes decoded
// in the code page of the current font's \cpg or \fcharset, else of
// \ansicpg (\mac, \pc, \pca), else windows-1252; \uN with its \ucN
// fallback skipped; a field's result, never its instruction; list labels
// given as \listtext or \pntext; footnote marks numbered 1, 2, 3; table
// cells separated by tabs and rows ended as paragraphs; hidden text (\v) as
// ordinary text. Not shown: the font, colour and style tables, \info,
// pictures, objects other than their \result, headers, footers, footnotes,
// list tables, \bin data and every {\* ...} group the reader does not know.
//
// Memory: the reader keeps a small state per open group (at most 10,000
// groups deep; deeper ones share the deepest state) and hands text on in runs
// of at most 32K units, so it needs little beyond what the sink keeps.
#pragma once

#include "rtf/sink.h"

#include <string_view>

namespace rtf {

enum class ReadStatus { Ok, NotRtf };

// True when `data` starts as RTF under the rule above.
bool looksLikeRtf(std::string_view data);

ReadStatus read(std::string_view data, Sink &sink);

} // namespace rtf
