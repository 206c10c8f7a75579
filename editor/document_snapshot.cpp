#include "editor/document_snapshot.h"

#include "editor/default_char_format.h"
#include "editor/text_formats.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <string_view>

namespace {

// A range shorter than this share of the document is read a character at a
// time (each read finds its fragment in Qt's tree); a longer one is cut
// from one copy of the whole text, which costs a pass over all of it.
constexpr int kWholeTextShare = 16;

// Converts each format of the document that the range uses once, and
// numbers the results in the order they are met.
class FormatTable {
public:
    FormatTable(const QTextDocument &document, const QList<QTextFormat> &all, std::vector<rtf::CharFormat> &chars,
                std::vector<symbol_bullets::Font> &bullets, std::vector<rtf::ParaFormat> &paras)
        : font_(document.defaultFont()), color_(defaultTextColor(document)), charset_(defaultCharset(document)),
          all_(all), chars_(chars), bullets_(bullets), paras_(paras)
    {
    }

    // The number of the document's character format `index` (in
    // QTextDocument::allFormats()). Only a format met for the first time is
    // looked up: a fragment's or block's charFormat() copies it from the
    // document's collection, at each of millions of runs.
    std::uint32_t charFormat(int index)
    {
        std::uint32_t &id = slotFor(char_ids_, index);
        if (id == 0) {
            const QTextCharFormat format = all_.at(index).toCharFormat();
            chars_.push_back(withDefaults(text_formats::fromQt(format, font_), format));
            bullets_.push_back(symbol_bullets::Font(format.intProperty(text_formats::kShownBulletsProperty)));
            id = std::uint32_t(chars_.size());
        }
        return id - 1;
    }

    std::uint32_t paraFormat(const QTextBlock &block)
    {
        std::uint32_t &id = slotFor(para_ids_, block.blockFormatIndex());
        if (id == 0) {
            paras_.push_back(text_formats::fromQt(block.blockFormat()));
            id = std::uint32_t(paras_.size());
        }
        return id - 1;
    }

private:
    // A run without a colour or character set of its own has the editor's.
    rtf::CharFormat withDefaults(rtf::CharFormat format, const QTextCharFormat &qt) const
    {
        if (color_.isValid() && !qt.hasProperty(QTextFormat::ForegroundBrush))
            format.color =
                rtf::Color::rgb(std::uint8_t(color_.red()), std::uint8_t(color_.green()), std::uint8_t(color_.blue()));
        if (!qt.hasProperty(text_formats::kCharsetProperty))
            format.charset = charset_;
        return format;
    }

    // The entry for a document's format index: one more than the format's
    // number, 0 while it has none.
    static std::uint32_t &slotFor(std::vector<std::uint32_t> &ids, int index)
    {
        if (std::size_t(index) >= ids.size())
            ids.resize(std::size_t(index) + 1);
        return ids[std::size_t(index)];
    }

    QFont font_;
    QColor color_; // invalid for the automatic colour
    int charset_;
    const QList<QTextFormat> &all_;
    std::vector<rtf::CharFormat> &chars_;
    std::vector<symbol_bullets::Font> &bullets_;
    std::vector<rtf::ParaFormat> &paras_;
    std::vector<std::uint32_t> char_ids_;
    std::vector<std::uint32_t> para_ids_;
};

// Extends the last run to `end` when it has the same format, else adds one.
template <typename Run>
void appendRun(std::deque<Run> &runs, int end, std::uint32_t format)
{
    if (!runs.empty() && runs.back().format == format)
        runs.back().end = end;
    else
        runs.push_back({end, format});
}

// The index of the document's only character format, or -1 when it has
// more. Qt never drops a format from a document's collection, so with one
// there all of the text is in it.
int onlyCharFormat(const QList<QTextFormat> &formats)
{
    int only = -1;
    for (int i = 0; i < formats.size(); ++i) {
        if (!formats[i].isCharFormat())
            continue;
        if (only >= 0)
            return -1;
        only = i;
    }
    return only;
}

bool isBreak(char16_t c) { return c == u'\t' || c == u'\u2028' || c == u'\u2029'; }

// The position of the first tab, line separator or paragraph break in
// `text` at or after `from`, or its size. All are rare beside letters, so
// blocks of text are tested whole first, in a form the compiler turns into
// vector instructions.
std::size_t findBreak(std::u16string_view text, std::size_t from)
{
    constexpr std::size_t kBlock = 16;
    std::size_t i = from;
    for (; i + kBlock <= text.size(); i += kBlock) {
        bool any = false;
        for (std::size_t k = 0; k < kBlock; ++k)
            any |= isBreak(text[i + k]);
        if (any)
            break;
    }
    while (i < text.size() && !isBreak(text[i]))
        ++i;
    return i;
}

} // namespace

DocumentSnapshot::DocumentSnapshot(const QTextDocument &document, int start, int end)
{
    const int last = document.characterCount() - 1;
    start = std::clamp(start, 0, last);
    end = std::clamp(end, 0, last);
    if (end < start)
        std::swap(start, end);
    takeText(document, start, end);
    takeFormats(document, start, end);
}

void DocumentSnapshot::takeText(const QTextDocument &document, int start, int end)
{
    if (end - start < document.characterCount() / kWholeTextShare) {
        text_.resize(end - start);
        for (int at = start; at < end; ++at)
            text_[at - start] = document.characterAt(at);
        return;
    }
    // The raw text holds every position's character, paragraph breaks as
    // U+2029, but for the document's final break.
    text_ = document.toRawText();
    if (start > 0 || end < text_.size())
        text_ = text_.sliced(start, end - start);
}

void DocumentSnapshot::takeFormats(const QTextDocument &document, int start, int end)
{
    const QList<QTextFormat> all = document.allFormats();
    FormatTable formats(document, all, char_formats_, char_bullets_, para_formats_);
    const int only = onlyCharFormat(all);
    if (only >= 0)
        char_runs_.push_back({int(text_.size()), formats.charFormat(only)});
    QTextBlock block = document.findBlock(start);
    starts_paragraph_ = block.position() == start;
    // Positions are added up along the way: asking a block or fragment for
    // its position walks Qt's tree of fragments each time.
    int paragraphs = 0;
    for (int block_start = block.position(); block.isValid(); block_start += block.length(), block = block.next()) {
        appendRun(para_runs_, ++paragraphs, formats.paraFormat(block));
        const int separator = block_start + block.length() - 1;
        if (only < 0) {
            int fragment_start = block_start;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int fragment_end = fragment_start + fragment.length();
                if (fragment_end > start && fragment_start < end)
                    appendRun(char_runs_, std::min(fragment_end, end) - start,
                              formats.charFormat(fragment.charFormatIndex()));
                fragment_start = fragment_end;
            }
            if (separator < end)
                appendRun(char_runs_, separator + 1 - start, formats.charFormat(block.charFormatIndex()));
        }
        if (separator >= end)
            return;
    }
}

void DocumentSnapshot::replay(rtf::Sink &sink) const
{
    const std::u16string_view text(reinterpret_cast<const char16_t *>(text_.constData()), std::size_t(text_.size()));
    auto paragraph = para_runs_.begin();
    int ended = 0; // paragraph breaks reported so far
    if (starts_paragraph_)
        sink.beginParagraph(para_formats_[paragraph->format]);
    std::size_t from = 0;
    for (const CharRun &run : char_runs_) {
        const rtf::CharFormat &format = char_formats_[run.format];
        const symbol_bullets::Font bullets = char_bullets_[run.format];
        const std::u16string_view in_run = text.substr(0, std::size_t(run.end));
        while (from < in_run.size()) {
            const std::size_t at = findBreak(in_run, from);
            if (at > from && bullets != symbol_bullets::Font::None)
                sink.text(symbol_bullets::saved(in_run.substr(from, at - from), bullets), format);
            else if (at > from)
                sink.text(in_run.substr(from, at - from), format);
            if (at == in_run.size())
                break;
            from = at + 1;
            if (in_run[at] == u'\t') {
                sink.tab(format);
            } else if (in_run[at] == u'\u2028') {
                sink.lineBreak(format);
            } else {
                sink.endParagraph(para_formats_[paragraph->format]);
                if (++ended == paragraph->end)
                    ++paragraph;
                sink.beginParagraph(para_formats_[paragraph->format]);
            }
        }
        from = in_run.size();
    }
    sink.endDocument(para_formats_[paragraph->format]);
}

QString DocumentSnapshot::plainText() const
{
    QString plain(text_.size(), Qt::Uninitialized);
    std::transform(text_.cbegin(), text_.cend(), plain.begin(), [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? QChar(u'\n') : c;
    });
    return plain;
}
