// Handing a QTextDocument's content to an rtf::Sink, for saving it as RTF.
#pragma once

#include "rtf/sink.h"

class QTextDocument;

// Reports every block of `document` to `sink` in order: its runs of text
// (a line separator U+2028 as lineBreak, a tab as tab), then endParagraph for
// each block but the last and endDocument for the last. A run without a font
// of its own reports the document's default font (its family and size), and
// one without a colour or character set the document's (qt_font.h), so
// that the RTF names the font the editor shows it in.
void exportDocument(const QTextDocument &document, rtf::Sink &sink);
