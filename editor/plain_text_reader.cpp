#include "editor/plain_text_reader.h"

#include "rtf/code_page.h"
#include "rtf/unicode.h"

#include <QTextDocument>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t kParagraphSeparator = u'\u2029';
constexpr char16_t kSymbolForNull = u'\u2400';
// Bytes decoded per insertion into the document: large enough that the
// document's own work per call does not count, small enough to stay in cache.
constexpr std::size_t kChunkBytes = 1 << 20;

// windows-1250, with the five bytes that the code page leaves unassigned
// kept as the C1 control characters of the same value rather than U+FFFD,
// so that every byte still stands for a character of its own.
const std::array<char16_t, 256> &windows1250()
{
    static const std::array<char16_t, 256> table = [] {
        const rtf::CodePage &page = rtf::CodePage::get(1250);
        std::array<char16_t, 256> result{};
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t c = page.single(std::uint8_t(byte));
            result[byte] = c == rtf::kReplacementCharacter ? char16_t(byte) : c;
        }
        return result;
    }();
    return table;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// How much of a text, from its first byte that is not ASCII, decides its
// encoding.
constexpr std::size_t kEncodingEvidenceBytes = 1 << 20;

bool isAscii(std::uint8_t byte) { return byte < 0x80; }

// Where the first byte that is not ASCII is; the size when there is none.
std::size_t firstNonAscii(std::string_view bytes)
{
    const auto *in = reinterpret_cast<const std::uint8_t *>(bytes.data());
    std::size_t i = 0;
    // Eight bytes at a time: all of an ASCII file goes by in milliseconds.
    for (std::uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, in + i, sizeof word);
        if (word & 0x8080'8080'8080'8080u)
            break;
    }
    while (i < bytes.size() && isAscii(in[i]))
        ++i;
    return i;
}

// Whether `bytes` are UTF-8 but for a sequence cut short at their end.
bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        if (isAscii(std::uint8_t(bytes[i]))) {
            ++i;
            continue;
        }
        const rtf::Utf8Sequence sequence = rtf::decodeUtf8(bytes.substr(i));
        if (sequence.kind != rtf::Utf8Sequence::Kind::Valid)
            return sequence.kind == rtf::Utf8Sequence::Kind::Incomplete;
        i += sequence.length;
    }
    return true;
}

} // namespace

PlainTextEncoding plainTextEncodingOf(std::string_view bytes)
{
    const std::string_view evidence = bytes.substr(firstNonAscii(bytes)).substr(0, kEncodingEvidenceBytes);
    return bytes.starts_with(kUtf8ByteOrderMark) || isUtf8(evidence) ? PlainTextEncoding::Utf8
                                                                     : PlainTextEncoding::Windows1250;
}

PlainTextReader::PlainTextReader(QTextDocument &document, PlainTextEncoding encoding)
    : cursor_(&document), utf8_(encoding == PlainTextEncoding::Utf8)
{
    cursor_.movePosition(QTextCursor::End);
}

void PlainTextReader::feed(std::string_view bytes)
{
    while (!held_back_.empty() && !bytes.empty()) {
        // Complete the held-back sequence byte by byte; decode() then either
        // uses it whole or falls back to single bytes.
        held_back_.push_back(bytes.front());
        bytes.remove_prefix(1);
        const std::size_t used = decode(held_back_, false);
        held_back_.erase(0, used);
    }
    while (!bytes.empty()) {
        const std::string_view chunk = bytes.substr(0, kChunkBytes);
        const std::size_t used = decode(chunk, false);
        // An unfinished sequence at a chunk's end starts the next chunk; only
        // at the end of these bytes does it wait for the next call.
        if (chunk.size() == bytes.size())
            held_back_.assign(chunk.substr(used));
        bytes.remove_prefix(chunk.size() == bytes.size() ? chunk.size() : used);
        flush();
    }
}

void PlainTextReader::finish()
{
    decode(held_back_, true);
    held_back_.clear();
    flush();
}

std::size_t PlainTextReader::decode(std::string_view bytes, bool at_end)
{
    if (at_start_ && !bytes.empty() && utf8_) {
        if (bytes.size() < kUtf8ByteOrderMark.size() && !at_end && kUtf8ByteOrderMark.starts_with(bytes))
            return 0;
        at_start_ = false;
        if (bytes.starts_with(kUtf8ByteOrderMark))
            return kUtf8ByteOrderMark.size() + decode(bytes.substr(kUtf8ByteOrderMark.size()), at_end);
    }
    const std::array<char16_t, 256> &single = windows1250();
    const auto *in = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const std::size_t size = bytes.size();
    // Each byte gives at most one UTF-16 unit (a four-byte sequence gives two).
    const qsizetype start = decoded_.size();
    decoded_.resize(start + qsizetype(size));
    char16_t *out = reinterpret_cast<char16_t *>(decoded_.data()) + start;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t byte = in[i];
        if (byte >= 0x20 && byte < 0x80) {
            // Printable ASCII, most of any text: copied in a tight loop.
            after_cr_ = false;
            do
                *out++ = char16_t(in[i++]);
            while (i < size && in[i] >= 0x20 && in[i] < 0x80);
            continue;
        }
        if (byte < 0x80) {
            if (byte == '\n' && after_cr_) {
                after_cr_ = false;
                ++i;
                continue;
            }
            after_cr_ = byte == '\r';
            if (byte == '\r' || byte == '\n')
                *out++ = kParagraphSeparator;
            else
                *out++ = byte == 0 ? kSymbolForNull : char16_t(byte);
            ++i;
            continue;
        }
        after_cr_ = false;
        if (!utf8_) {
            *out++ = single[byte];
            ++i;
            continue;
        }
        const rtf::Utf8Sequence sequence = rtf::decodeUtf8(bytes.substr(i));
        if (sequence.kind == rtf::Utf8Sequence::Kind::Valid) {
            out = rtf::appendUtf16(sequence.code_point, out);
            i += sequence.length;
        } else if (sequence.kind == rtf::Utf8Sequence::Kind::Incomplete && !at_end) {
            break; // the sequence may go on in the next bytes
        } else {
            // Not UTF-8: this byte is a character of its own.
            *out++ = single[byte];
            ++i;
        }
    }
    decoded_.truncate(out - reinterpret_cast<const char16_t *>(decoded_.constData()));
    return i;
}

void PlainTextReader::flush()
{
    if (decoded_.isEmpty())
        return;
    // In an edit block, so that the cursor does not ask Qt's layout of the
    // paragraph for its column after each chunk: Qt would itemize all of
    // the paragraph read so far each time.
    // A block left open by a failure would keep the document from ever
    // telling its layout of a change again.
    cursor_.beginEditBlock();
    try {
        cursor_.insertText(decoded_);
    } catch (...) {
        cursor_.endEditBlock();
        throw;
    }
    cursor_.endEditBlock();
    decoded_.truncate(0); // keeps the buffer for the next chunk
}

void readPlainText(std::string_view bytes, QTextDocument &document)
{
    PlainTextReader reader(document, plainTextEncodingOf(bytes));
    reader.feed(bytes);
    reader.finish();
}
