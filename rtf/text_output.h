// The reader's side of the sink: gathers decoded text into runs of one
// format and calls the sink in document order. Memory stays bounded: text is
// handed on at every change of format, break, or after kMaxRunUnits units.
#pragma once

#include "rtf/format_resolver.h"
#include "rtf/group_state.h"
#include "rtf/sink.h"
#include "rtf/text_decoder.h"
#include "rtf/tokenizer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace rtf {

class TextOutput {
public:
    TextOutput(Sink &sink, FormatResolver &formats);

    // Text bytes in the code page of `chars`'s font.
    void bytes(std::string_view data, const CharState &chars);
    void byte(std::uint8_t data, const CharState &chars);

    // Takes body text in `chars` from `tokenizer` for as long as it comes as
    // text (Tokenizer::takeText()); single-byte code pages are decoded on the
    // way, in the same pass. Stops early, between two chunks of text, once
    // the tokenizer is at `stop` or past it.
    void takeText(Tokenizer &tokenizer, const CharState &chars,
                  std::size_t stop = std::numeric_limits<std::size_t>::max());

    // One UTF-16 unit; halves of a surrogate pair may come in two calls,
    // and a half without its partner becomes U+FFFD.
    void unit(char16_t data, const CharState &chars);

    void tab(const CharState &chars);
    void lineBreak(const CharState &chars);

    // A table cell ended: the next thing in its row is preceded by a tab.
    void cell();

    // The UTF-16 units of text in the current paragraph so far, and its tabs.
    std::size_t paragraphUnits() const { return paragraph_units_ + text_.size(); }
    int paragraphTabs() const { return paragraph_tabs_; }

    void endParagraph(const ParaFormat &format);

    // Ends the paragraph only when something is in it (page and section
    // breaks, which would otherwise leave empty paragraphs behind).
    void endParagraphIfStarted(const ParaFormat &format);

    void endDocument(const ParaFormat &format);

    // While on, the text handed to the sink is also kept, with the format
    // of its last run: a list label's, for the numbering it stands for.
    // Turning it on forgets what was kept before.
    void keepLabel(bool on);
    const std::u16string &label() const { return label_; }
    const CharFormat &labelFormat() const { return label_format_; }

private:
    static constexpr std::size_t kMaxRunUnits = 1 << 15;
    // Units or bytes taken from the tokenizer at a time.
    static constexpr std::size_t kChunk = 4096;

    void prepareText(const CharState &chars);
    void settle(const CharState &chars);
    // Readies the run for bytes in `chars`' code page (settling a pending
    // high surrogate first) and returns that code page.
    const CodePage &startBytes(const CharState &chars);
    void flushText();
    void textByClass(std::u16string_view text);
    const TextTable<char16_t> &textTable(const CodePage &page);
    bool holdsRightToLeft(const CodePage &page);

    Sink &sink_;
    FormatResolver &formats_;
    TextDecoder decoder_;
    Buffer<char16_t> text_;           // text not yet given to the sink
    CharState text_chars_;            // the format of text_
    char16_t pending_high_ = 0;       // a high surrogate waiting for its low half
    int pending_cells_ = 0;           // tabs owed for cells that ended
    std::size_t paragraph_units_ = 0; // units of the paragraph handed to the sink
    int paragraph_tabs_ = 0;          // tabs of the paragraph handed to the sink
    bool paragraph_started_ = false;
    // text_ may hold right-to-left characters: it came from a code page that
    // has some or as one of them. Only then does text whose right-to-left
    // format differs from its Latin one go in pieces, as its characters
    // would be looked at one by one.
    bool right_to_left_met_ = false;
    std::unordered_map<const CodePage *, bool> right_to_left_pages_; // holdsRightToLeft() of the pages met
    const CodePage *right_to_left_page_ = nullptr;                   // the last page asked, and its answer
    bool right_to_left_page_holds_ = false;
    // The tables of the single-byte pages met so far; `table_` is the last one's.
    std::unordered_map<const CodePage *, std::unique_ptr<TextTable<char16_t>>> tables_;
    const CodePage *table_page_ = nullptr;
    const TextTable<char16_t> *table_ = nullptr;
    std::unique_ptr<char[]> bytes_; // text of other pages on its way to the decoder
    bool keep_label_ = false;
    std::u16string label_;
    CharFormat label_format_;
};

} // namespace rtf
