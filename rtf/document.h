// A whole document in memory, as runs of text in one format each within
// paragraphs. It is a Sink (read into it) and can replay itself into another
// Sink (write it out). The editor's clipboard keeps copied text in one and
// makes RTF and plain text from it; tests, tools and benchmarks use it too.
#pragma once

#include "rtf/format.h"
#include "rtf/sink.h"

#include <string>
#include <vector>

namespace rtf {

struct Run {
    enum class Kind : std::uint8_t { Text, Tab, LineBreak };
    Kind kind = Kind::Text;
    std::u16string text; // Text only; never empty there
    CharFormat format;

    friend bool operator==(const Run &, const Run &) = default;
};

struct Paragraph {
    std::vector<Run> runs;
    ParaFormat format;

    friend bool operator==(const Paragraph &, const Paragraph &) = default;
};

class Document final : public Sink {
public:
    // Adjacent text of the same format is joined into one run, so two
    // documents compare equal when they hold the same content, however the
    // text was split on the way.
    void text(std::u16string_view text, const CharFormat &format) override;
    void tab(const CharFormat &format) override;
    void lineBreak(const CharFormat &format) override;
    void endParagraph(const ParaFormat &format) override;
    void endDocument(const ParaFormat &last) override;

    // Calls `sink` with the content, ending with endDocument(). A document
    // that was never ended replays as one that ends after its last paragraph
    // break.
    void replay(Sink &sink) const;

    // Every paragraph, the final one (that no break ends) included; a
    // document that has been ended has at least one.
    const std::vector<Paragraph> &paragraphs() const { return paragraphs_; }
    bool ended() const { return ended_; }

    // The UTF-16 units of all text runs, and the number of runs, counted as
    // they come in, so that a writer can size its output without a pass.
    std::size_t textUnits() const { return text_units_; }
    std::size_t runCount() const { return run_count_; }

    // The text as other programs take plain text, as the runs hold it
    // (lone surrogates included): "\n" between paragraphs and for each line
    // break, "\t" for each tab.
    std::u16string plainText() const;

    // plainText() in UTF-8 as the lines of a text file: the last paragraph
    // ends in "\n" as well, unless it is empty; a lone surrogate becomes
    // U+FFFD. For tools and tests.
    std::string plainTextLines() const;

    // Same paragraphs, runs and formats; how the document was ended is not compared.
    friend bool operator==(const Document &a, const Document &b) { return a.paragraphs_ == b.paragraphs_; }

private:
    Paragraph &current();
    std::vector<Run> &runsToExtend();
    void close(const ParaFormat &format);

    std::vector<Paragraph> paragraphs_;
    std::size_t text_units_ = 0;
    std::size_t run_count_ = 0;
    std::size_t runs_expected_ = 0; // the runs of the last paragraph that had any
    bool open_ = false;             // the last paragraph takes runs
    bool ended_ = false;
};

} // namespace rtf
