// The receiver of a document's content, in document order. The reader calls
// it as it reads; the writer is one; tests and tools use an in-memory one.
#pragma once

#include "rtf/format.h"

#include <string_view>

namespace rtf {

class Sink {
public:
    virtual ~Sink() = default;

    // A run of text in one character format. The text holds no paragraph
    // breaks, line breaks or tabs (those come through the calls below) and
    // may be split anywhere, even between the two halves of a surrogate pair;
    // consecutive calls may carry the same format.
    virtual void text(std::u16string_view text, const CharFormat &format) = 0;

    // Says the format of the paragraph whose runs come next, before them,
    // where the caller knows it (the reader does not: it learns a
    // paragraph's format at its end). Optional; the writer needs it to
    // write a list's label as one.
    virtual void beginParagraph(const ParaFormat &) { }

    // A tab character, in the format in force where it stands.
    virtual void tab(const CharFormat &format) = 0;

    // A line break inside the current paragraph (RTF's \line).
    virtual void lineBreak(const CharFormat &format) = 0;

    // Ends the current paragraph; `format` is the paragraph's own format (in
    // RTF the properties in force at \par belong to the paragraph it ends).
    virtual void endParagraph(const ParaFormat &format) = 0;

    // Ends the document. `last` is the format of the final paragraph, the one
    // that no paragraph break closes (it may be empty). Called exactly once,
    // after every other call; a document always has at least this paragraph.
    virtual void endDocument(const ParaFormat &last) = 0;
};

} // namespace rtf
