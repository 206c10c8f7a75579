// Handing a QTextDocument's content, or a range of it, to an rtf::Sink, for
// saving it as RTF or keeping it on the clipboard.
#pragma once

#include "rtf/sink.h"

class QTextDocument;

// Reports every block of `document` to `sink` in order: its runs of text
// (a line separator U+2028 as lineBreak, a tab as tab), then endParagraph for
// each block but the last and endDocument for the last. A run without a font
// of its own reports the document's default font (its family and size), and
// one without a colour or character set the document's (default_char_format.h), so
// that the RTF names the font the editor shows it in.
void exportDocument(const QTextDocument &document, rtf::Sink &sink);

// The same for the text between document positions `start` and `end` (as a
// QTextCursor counts them; clipped to the document, swapped when reversed):
// each paragraph break in the range becomes endParagraph with the format of
// the block it ends, and the block the range ends in gives endDocument, even
// when the range holds none of its text. An empty range reports only
// endDocument.
// The text is taken whole first (document_snapshot.h), so that the sink's
// calls come in long runs rather than one per Qt fragment.
void exportRange(const QTextDocument &document, int start, int end, rtf::Sink &sink);
