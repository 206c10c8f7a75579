#include "editor/document_exporter.h"

#include "editor/default_char_format.h"
#include "editor/text_formats.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Converts each of the document's formats once: runs refer to formats by
// their index in the document's format collection.
class FormatCache {
public:
    explicit FormatCache(const QTextDocument &document)
        : font_(document.defaultFont()), color_(defaultTextColor(document)), charset_(defaultCharset(document))
    {
    }

    const rtf::CharFormat &charFormat(const QTextFragment &fragment)
    {
        std::optional<rtf::CharFormat> &slot = slot_for(chars_, fragment.charFormatIndex());
        if (!slot)
            slot = withDefaults(text_formats::fromQt(fragment.charFormat(), font_), fragment.charFormat());
        return *slot;
    }

    const rtf::ParaFormat &paraFormat(const QTextBlock &block)
    {
        std::optional<rtf::ParaFormat> &slot = slot_for(paras_, block.blockFormatIndex());
        if (!slot)
            slot = text_formats::fromQt(block.blockFormat());
        return *slot;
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

    template <typename T>
    static std::optional<T> &slot_for(std::vector<std::optional<T>> &table, int index)
    {
        if (std::size_t(index) >= table.size())
            table.resize(std::size_t(index) + 1);
        return table[std::size_t(index)];
    }

    QFont font_;
    QColor color_; // invalid for the automatic colour
    int charset_;
    std::vector<std::optional<rtf::CharFormat>> chars_;
    std::vector<std::optional<rtf::ParaFormat>> paras_;
};

bool isBreak(char16_t c) { return c == u'\t' || c == u'\u2028'; }

// The position of the first tab or line separator at or after `from`, or
// npos. Both are rare, so blocks of text are tested whole first, in a form
// the compiler turns into vector instructions.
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
    for (; i < text.size(); ++i) {
        if (isBreak(text[i]))
            return i;
    }
    return std::u16string_view::npos;
}

// Reports one run, turning its tabs and line separators into their own calls.
void exportRun(std::u16string_view text, const rtf::CharFormat &format, rtf::Sink &sink)
{
    std::size_t start = 0;
    for (std::size_t at = findBreak(text, 0); at != std::u16string_view::npos; at = findBreak(text, start)) {
        if (at > start)
            sink.text(text.substr(start, at - start), format);
        if (text[at] == u'\t')
            sink.tab(format);
        else
            sink.lineBreak(format);
        start = at + 1;
    }
    if (start < text.size())
        sink.text(text.substr(start), format);
}

// Runs longer than this are read in slices of kSliceLength.
constexpr int kLongRun = 1 << 20;
constexpr int kSliceLength = 1 << 16;

// Reports the text between document positions `from` and `to`, all of one
// run, in slices read a character at a time, so that a long run's text is
// never copied whole beside the document: a fragment gives its text only
// whole, and a cursor would lay the paragraph out to place itself. A slice
// never ends between the halves of a surrogate pair.
void exportLongRun(const QTextDocument &document, int from, int to, const rtf::CharFormat &format, rtf::Sink &sink)
{
    std::u16string slice;
    while (from < to) {
        slice.clear();
        for (const int end = std::min(from + kSliceLength, to); from < end; ++from)
            slice.push_back(document.characterAt(from).unicode());
        if (from < to && QChar::isHighSurrogate(slice.back())) {
            slice.pop_back();
            --from;
        }
        exportRun(slice, format, sink);
    }
}

} // namespace

void exportDocument(const QTextDocument &document, rtf::Sink &sink)
{
    exportRange(document, 0, document.characterCount() - 1, sink);
}

void exportRange(const QTextDocument &document, int start, int end, rtf::Sink &sink)
{
    const int last = document.characterCount() - 1;
    start = std::clamp(start, 0, last);
    end = std::clamp(end, 0, last);
    if (end < start)
        std::swap(start, end);
    FormatCache formats(document);
    // Positions are added up along the way: asking a block or fragment for
    // its position walks Qt's tree of fragments each time, and that walk
    // dominates on documents of many paragraphs.
    QTextBlock block = document.findBlock(start);
    for (int block_start = block.position(); block.isValid(); block_start += block.length(), block = block.next()) {
        // A paragraph taken from its start is announced, so that a list's
        // label is written as one.
        if (block_start >= start)
            sink.beginParagraph(formats.paraFormat(block));
        int fragment_start = block_start;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fragment_end = fragment_start + fragment.length();
            const int from = std::max(fragment_start, start);
            const int to = std::min(fragment_end, end);
            if (to - from > kLongRun) {
                exportLongRun(document, from, to, formats.charFormat(fragment), sink);
            } else if (from < to) {
                const QString text = fragment.text();
                const std::u16string_view all(reinterpret_cast<const char16_t *>(text.constData()),
                                              std::size_t(text.size()));
                exportRun(all.substr(std::size_t(from - fragment_start), std::size_t(to - from)),
                          formats.charFormat(fragment), sink);
            }
            fragment_start = fragment_end;
        }
        // The block's break follows its text; it belongs to the range only
        // when the range goes past it.
        if (end > block_start + block.length() - 1 && block.next().isValid()) {
            sink.endParagraph(formats.paraFormat(block));
        } else {
            sink.endDocument(formats.paraFormat(block));
            return;
        }
    }
}
