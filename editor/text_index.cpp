#include "editor/text_index.h"

#include <QChar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace {

// Edits larger than this (in document units, removed or added) mark the
// text stale instead of patching it: rebuilding on next use is then cheaper
// than copying the change now, and a load or a format change over a whole
// document costs nothing until a search needs the text.
constexpr int kPatchLimit = 1 << 16;
// The most edits, and units inserted by them, that wait for the next use,
// a few megabytes at most.
constexpr std::size_t kNotedEdits = 1 << 16;
constexpr std::size_t kNotedUnits = 1 << 20;
// How far patching them may move text, in lengths of the text: past that,
// edits all over the text, patching would cost more than rebuilding.
constexpr std::size_t kPatchMoves = 2;

// The characters that a paragraph break becomes in the text.
constexpr char16_t kParagraphBreak[] = u"\r\n";

// The document's positions of its text: everything but the final paragraph
// separator, which every QTextDocument carries.
int documentEnd(const QTextDocument &document) { return document.characterCount() - 1; }

// The text position at which `block` starts: each break before it adds one
// unit (its LF) to the document's count.
int textStart(const QTextBlock &block) { return block.position() + block.blockNumber(); }

// Appends the characters of `block` at the document's [from, to) to `out`:
// a part much shorter than the paragraph character by character, each in
// O(log n), since the paragraph's text is copied whole (a keystroke in a
// paragraph of 200 million characters copied all of them).
void appendText(const QTextDocument &document, const QTextBlock &block, int from, int to, std::u16string &out)
{
    if (to - from < block.length() / 8) {
        for (int position = from; position < to; ++position)
            out.push_back(document.characterAt(position).unicode());
        return;
    }
    const QString text = block.text();
    const auto *units = reinterpret_cast<const char16_t *>(text.constData());
    out.append(units + (from - block.position()), units + (to - block.position()));
}

// Appends the document's characters in [from, to) to `out`, each paragraph
// break as CR LF; returns the number of breaks appended. `from` and `to`
// must lie within [0, documentEnd()].
int appendRange(const QTextDocument &document, int from, int to, std::u16string &out)
{
    int breaks = 0;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        const int block_start = block.position();
        const int text_end = block_start + block.length() - 1; // the block's separator
        const int begin = std::max(from, block_start);
        const int end = std::min(to, text_end);
        if (begin < end)
            appendText(document, block, begin, end, out);
        if (text_end >= from && text_end < to) {
            out.append(kParagraphBreak);
            ++breaks;
        }
    }
    return breaks;
}

// The characters that end a block in a document's raw text: paragraph
// separators, and the marks at the start and end of a frame (a table's cell,
// for instance).
bool isBlockSeparator(QChar c) { return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1); }

// Writes `raw` (a document's raw text) into `out`, each block separator as
// CR LF; returns whether it filled `out` exactly.
bool fillFromRaw(const QString &raw, std::u16string &out)
{
    char16_t *at = out.data();
    char16_t *const end = at + out.size();
    for (const QChar c : raw) {
        if (!isBlockSeparator(c)) {
            if (at == end)
                return false;
            *at++ = c.unicode();
        } else {
            if (end - at < 2)
                return false;
            *at++ = u'\r';
            *at++ = u'\n';
        }
    }
    return at == end;
}

bool isWordUnit(char16_t unit)
{
    const QChar c(unit);
    return c.isLetterOrNumber() || c.isSurrogate() || unit == u'_';
}

// Whether the occurrence [at, at + size) of `haystack` stands as a word.
bool standsAlone(std::u16string_view haystack, size_t at, size_t size)
{
    const bool open_before = at == 0 || !isWordUnit(haystack[at - 1]);
    const bool open_after = at + size == haystack.size() || !isWordUnit(haystack[at + size]);
    return open_before && open_after;
}

// The index of the first occurrence of `needle` in `haystack` at or after
// `from`, or npos. memmem works on bytes, so a hit at an odd byte offset (a
// match straddling two UTF-16 units) is skipped.
size_t findUnits(std::u16string_view haystack, std::u16string_view needle, size_t from)
{
    const auto *bytes = reinterpret_cast<const char *>(haystack.data());
    const size_t byte_count = haystack.size() * sizeof(char16_t);
    const size_t needle_bytes = needle.size() * sizeof(char16_t);
    size_t offset = from * sizeof(char16_t);
    while (offset + needle_bytes <= byte_count) {
        const void *hit = memmem(bytes + offset, byte_count - offset, needle.data(), needle_bytes);
        if (!hit)
            return std::u16string_view::npos;
        const auto hit_offset = static_cast<size_t>(static_cast<const char *>(hit) - bytes);
        if (hit_offset % sizeof(char16_t) == 0)
            return hit_offset / sizeof(char16_t);
        offset = hit_offset + 1;
    }
    return std::u16string_view::npos;
}

// `units` with every BMP character replaced by its simple case folding; the
// length stays the same, so positions carry over.
std::u16string caseFolded(std::u16string_view units)
{
    std::u16string folded(units);
    for (char16_t &unit : folded)
        unit = QChar::toCaseFolded(unit);
    return folded;
}

} // namespace

TextIndex::TextIndex(QTextDocument *document) : document_(document)
{
    if (!document)
        return;
    // A document reports contentsChange only once it has a layout; the
    // editor's always has one, a document built elsewhere may not yet.
    document->documentLayout();
    connection_ =
        QObject::connect(document, &QTextDocument::contentsChange,
                         [this](int position, int removed, int added) { onContentsChange(position, removed, added); });
}

TextIndex::~TextIndex() { QObject::disconnect(connection_); }

const std::u16string &TextIndex::text()
{
    if (!document_) {
        text_.clear();
        markStale();
    } else {
        patch();
        if (!in_step_ || text_.size() != static_cast<size_t>(textLength(*document_)))
            rebuild();
    }
    return text_;
}

int TextIndex::find(std::u16string_view needle, int start, int length, bool match_case, bool whole_word)
{
    const std::u16string &all = text();
    if (needle.empty() || length < 0)
        return -1;
    const auto size = static_cast<int>(all.size());
    const int begin = std::clamp(start, 0, size);
    const int end = static_cast<int>(std::min<long long>(static_cast<long long>(begin) + length, size));
    if (end - begin < static_cast<int>(needle.size()))
        return -1;

    const std::u16string_view range = std::u16string_view(all).substr(begin, end - begin);
    std::u16string folded_range;
    std::u16string folded_needle;
    std::u16string_view haystack = range;
    std::u16string_view wanted = needle;
    if (!match_case) {
        folded_range = caseFolded(range);
        folded_needle = caseFolded(needle);
        haystack = folded_range;
        wanted = folded_needle;
    }
    for (size_t at = findUnits(haystack, wanted, 0); at != std::u16string_view::npos;
         at = findUnits(haystack, wanted, at + 1)) {
        // Word edges look at the whole text, not only the range.
        if (!whole_word || standsAlone(all, begin + at, wanted.size()))
            return begin + static_cast<int>(at);
    }
    return -1;
}

int TextIndex::textPosition(const QTextDocument &document, int document_position)
{
    const int position = std::clamp(document_position, 0, documentEnd(document));
    return position + document.findBlock(position).blockNumber();
}

int TextIndex::documentPosition(const QTextDocument &document, int text_position)
{
    // The last block that starts at or before the text position.
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (textStart(document.findBlockByNumber(middle)) <= text_position)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = document.findBlockByNumber(low);
    const int offset = std::clamp(text_position - textStart(block), 0, block.length() - 1);
    return block.position() + offset;
}

int TextIndex::textLength(const QTextDocument &document) { return documentEnd(document) + document.blockCount() - 1; }

// Notes an edit that replaced `removed` document units at `position` by
// `added` new ones. QTextDocument sometimes reports ranges that take in its
// final separator or that do not add up (on clear() and setPlainText(), for
// instance); anything that does not fit exactly marks the text stale
// instead.
void TextIndex::onContentsChange(int position, int removed, int added)
{
    if (!in_step_ || !document_)
        return;
    const QTextDocument &document = *document_;
    // A paragraph put at the end changes the format of the final separator,
    // which the text leaves out, and reports it as removed and added again:
    // only the rest changes the text. Taken for a change past the text, it
    // made the next search rebuild all of it.
    const int beyond = position + added - documentEnd(document);
    if (beyond > 0 && beyond <= removed) {
        added -= beyond;
        removed -= beyond;
    }
    if (removed > kPatchLimit || added > kPatchLimit || position < 0 || removed < 0 || added < 0
        || position + added > documentEnd(document) || edits_.size() == kNotedEdits
        || inserted_ + static_cast<size_t>(added) > kNotedUnits) {
        markStale();
        return;
    }
    Edit edit;
    const int added_breaks = appendRange(document, position, position + added, edit.inserted);
    const int paragraphs = document.blockCount();
    const int removed_breaks = paragraphs_ - paragraphs + added_breaks;
    edit.at = static_cast<size_t>(textPosition(document, position));
    edit.removed = static_cast<size_t>(removed + removed_breaks);
    if (removed_breaks < 0 || removed_breaks > removed || edit.at + edit.removed > length_) {
        markStale();
        return;
    }
    length_ += edit.inserted.size() - edit.removed;
    longest_ = std::max(longest_, length_);
    if (length_ != static_cast<size_t>(textLength(document))) {
        markStale();
        return;
    }
    paragraphs_ = paragraphs;
    if (edit.removed == 0 && edit.inserted.empty())
        return;
    moves_ += edit.at < gap_ ? gap_ - edit.at : edit.at - gap_;
    gap_ = edit.at + edit.inserted.size();
    if (moves_ > kPatchMoves * std::max(text_.size(), length_)) {
        markStale();
        return;
    }
    inserted_ += edit.inserted.size();
    edits_.push_back(std::move(edit));
}

// Patches the edits noted into the text in their order. The text after a
// gap sits at the end of the string; the gap moves to each edit, swallows
// what it removes and takes in what it inserts, and closes at the end. It
// starts as wide as the text grows at most through the edits, so that it is
// never too narrow, and an empty gap moves nothing: typing that only
// inserts moves the text once, to the first edit, and closes with nothing
// left to move.
void TextIndex::patch()
{
    if (edits_.empty())
        return;
    const size_t length = text_.size();
    text_.resize(std::max(length, longest_));
    char16_t *const units = text_.data();
    size_t gap = length;         // where the gap starts
    size_t after = text_.size(); // where the text after it starts
    const auto moveGap = [&](size_t to) {
        if (gap != after && to < gap)
            std::memmove(units + after - (gap - to), units + to, (gap - to) * sizeof(char16_t));
        else if (gap != after)
            std::memmove(units + gap, units + after, (to - gap) * sizeof(char16_t));
        after = after + to - gap;
        gap = to;
    };
    for (const Edit &edit : edits_) {
        moveGap(edit.at);
        after += edit.removed;
        std::copy(edit.inserted.begin(), edit.inserted.end(), units + gap);
        gap += edit.inserted.size();
    }
    moveGap(gap + text_.size() - after);
    text_.resize(gap);
    edits_.clear();
    inserted_ = 0;
    longest_ = gap;
    gap_ = gap;
    moves_ = 0;
}

void TextIndex::markStale()
{
    in_step_ = false;
    edits_.clear();
    inserted_ = 0;
    moves_ = 0;
}

// One contiguous copy of the document's characters is many times faster
// than walking its blocks; should the copy not fill the text exactly (a block
// separator not known here), the blocks are walked after all.
void TextIndex::rebuild()
{
    const QTextDocument &document = *document_;
    text_.resize(static_cast<size_t>(textLength(document)));
    if (!fillFromRaw(document.toRawText(), text_)) {
        text_.clear();
        appendRange(document, 0, documentEnd(document), text_);
    }
    length_ = text_.size();
    longest_ = length_;
    gap_ = length_;
    paragraphs_ = document.blockCount();
    in_step_ = true;
}
