// The reader's side of the sink: gathers decoded text into runs of one
// format and calls the sink in document order. Memory stays bounded: text is
// handed on at every change of format, break, or after kMaxRunUnits units.
#pragma once

#include "rtf/format_resolver.h"
#include "rtf/group_state.h"
#include "rtf/sink.h"
#include "rtf/text_decoder.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtf {

class TextOutput {
public:
    TextOutput(Sink &sink, FormatResolver &formats);

    // Text bytes in the code page of `chars`'s font.
    void bytes(std::string_view data, const CharState &chars);
    void byte(std::uint8_t data, const CharState &chars);

    // One UTF-16 unit; halves of a surrogate pair may come in two calls,
    // and a half without its partner becomes U+FFFD.
    void unit(char16_t data, const CharState &chars);

    void tab(const CharState &chars);
    void lineBreak(const CharState &chars);

    // A table cell ended: the next thing in its row is preceded by a tab.
    void cell();

    void endParagraph(const ParaFormat &format);

    // Ends the paragraph only when something is in it (page and section
    // breaks, which would otherwise leave empty paragraphs behind).
    void endParagraphIfStarted(const ParaFormat &format);

    void endDocument(const ParaFormat &format);

private:
    static constexpr std::size_t kMaxRunUnits = 1 << 15;

    void prepareText(const CharState &chars);
    void settle(const CharState &chars);
    void flushText();

    Sink &sink_;
    FormatResolver &formats_;
    TextDecoder decoder_;
    std::u16string text_;          // text not yet given to the sink
    CharState text_chars_;         // the format of text_
    char16_t pending_high_ = 0;    // a high surrogate waiting for its low half
    int pending_cells_ = 0;        // tabs owed for cells that ended
    bool paragraph_started_ = false;
};

} // namespace rtf
