#include "rtf/document.h"

#include "rtf/utf.h"

namespace rtf {

Paragraph &Document::current()
{
    if (!open_) {
        paragraphs_.emplace_back();
        open_ = true;
    }
    return paragraphs_.back();
}

void Document::text(std::u16string_view text, const CharFormat &format)
{
    if (text.empty())
        return;
    text_units_ += text.size();
    std::vector<Run> &runs = current().runs;
    if (!runs.empty() && runs.back().kind == Run::Kind::Text && runs.back().format == format) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(Run{Run::Kind::Text, std::u16string(text), format});
    ++run_count_;
}

void Document::tab(const CharFormat &format)
{
    current().runs.push_back(Run{Run::Kind::Tab, {}, format});
    ++run_count_;
}

void Document::lineBreak(const CharFormat &format)
{
    current().runs.push_back(Run{Run::Kind::LineBreak, {}, format});
    ++run_count_;
}

void Document::endParagraph(const ParaFormat &format)
{
    current().format = format;
    open_ = false;
}

void Document::endDocument(const ParaFormat &last)
{
    current().format = last;
    open_ = false;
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
