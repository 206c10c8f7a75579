#include "rtf/document.h"

#include "rtf/utf.h"

#include <algorithm>

namespace rtf {

Paragraph &Document::current()
{
    if (!open_) {
        paragraphs_.emplace_back();
        open_ = true;
    }
    return paragraphs_.back();
}

// The runs of the open paragraph, about to take one more. Paragraphs of a
// document tend to be alike: a paragraph's first run makes room for as many
// as the paragraph before had, so that runs are not moved again and again
// as the vector grows, and the vector is about as long as it needs to be.
std::vector<Run> &Document::runsToExtend()
{
    std::vector<Run> &runs = current().runs;
    if (runs.capacity() == 0)
        runs.reserve(std::max<std::size_t>(runs_expected_, 1));
    return runs;
}

void Document::text(std::u16string_view text, const CharFormat &format)
{
    if (text.empty())
        return;
    text_units_ += text.size();
    std::vector<Run> &runs = runsToExtend();
    if (!runs.empty() && runs.back().kind == Run::Kind::Text && runs.back().format == format) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(Run{Run::Kind::Text, std::u16string(text), format});
    ++run_count_;
}

void Document::tab(const CharFormat &format)
{
    runsToExtend().push_back(Run{Run::Kind::Tab, {}, format});
    ++run_count_;
}

void Document::lineBreak(const CharFormat &format)
{
    runsToExtend().push_back(Run{Run::Kind::LineBreak, {}, format});
    ++run_count_;
}

// A paragraph with far fewer runs than the one before made room for gives
// the rest back: the room is never more than growing one by one leaves.
void Document::close(const ParaFormat &format)
{
    Paragraph &paragraph = current();
    paragraph.format = format;
    std::vector<Run> &runs = paragraph.runs;
    if (!runs.empty()) {
        runs_expected_ = runs.size();
        if (runs.capacity() > 2 * runs.size())
            runs.shrink_to_fit();
    }
    open_ = false;
}

void Document::endParagraph(const ParaFormat &format) { close(format); }

void Document::endDocument(const ParaFormat &last)
{
    close(last);
    ended_ = true;
}

void Document::replay(Sink &sink) const
{
    std::size_t count = paragraphs_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Paragraph &paragraph = paragraphs_[i];
        sink.beginParagraph(paragraph.format);
        for (const Run &run : paragraph.runs) {
            switch (run.kind) {
            case Run::Kind::Text: sink.text(run.text, run.format); break;
            case Run::Kind::Tab: sink.tab(run.format); break;
            case Run::Kind::LineBreak: sink.lineBreak(run.format); break;
            }
        }
        bool last = i + 1 == count && (ended_ || open_);
        if (last)
            sink.endDocument(paragraph.format);
        else
            sink.endParagraph(paragraph.format);
    }
    if (count == 0 || (!ended_ && !open_))
        sink.endDocument(ParaFormat{});
}

std::u16string Document::plainText() const
{
    std::u16string text;
    text.reserve(text_units_ + run_count_ + paragraphs_.size());
    for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i > 0)
            text += u'\n';
        for (const Run &run : paragraphs_[i].runs) {
            switch (run.kind) {
            case Run::Kind::Text: text += run.text; break;
            case Run::Kind::Tab: text += u'\t'; break;
            case Run::Kind::LineBreak: text += u'\n'; break;
            }
        }
    }
    return text;
}

std::string Document::plainTextLines() const
{
    std::u16string text = plainText();
    if (!paragraphs_.empty() && !paragraphs_.back().runs.empty())
        text += u'\n';
    return utf16ToUtf8(text);
}

} // namespace rtf
