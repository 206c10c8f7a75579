// A Sink that turns what the reader reads into the lines of a text file as
// it comes, without keeping the document: the same UTF-8 bytes as
// Document::plainTextLines() ("\n" after each paragraph and for each line
// break, "\t" for each tab, no "\n" after an empty last paragraph, U+FFFD
// for a lone surrogate), handed on in pieces of about `piece_bytes` bytes
// (at least one).
#pragma once

#include "rtf/sink.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class TextLinesSink final : public rtf::Sink {
public:
    // `output` takes each piece and says whether it could keep it; after
    // the first refusal nothing more is handed on.
    using Output = std::function<bool(std::string_view)>;

    explicit TextLinesSink(Output output, std::size_t piece_bytes = 256 * 1024);

    void text(std::u16string_view text, const rtf::CharFormat &format) override;
    void tab(const rtf::CharFormat &format) override;
    void lineBreak(const rtf::CharFormat &format) override;
    void endParagraph(const rtf::ParaFormat &format) override;
    void endDocument(const rtf::ParaFormat &last) override;

    // False when `output` refused a piece. Complete after endDocument().
    bool succeeded() const { return succeeded_; }

private:
    void appendUnit(char16_t unit);
    void appendControl(char character);
    void settlePendingHigh();
    void handOnIfFull();
    void handOn();

    Output output_;
    std::size_t piece_bytes_;
    std::string piece_; // room for a full piece and one more character
    std::size_t used_ = 0;
    char16_t pending_high_ = 0;       // a high surrogate whose low one may come in the next run
    bool paragraph_has_runs_ = false; // text, a tab or a break since the last paragraph's end
    bool succeeded_ = true;
};
