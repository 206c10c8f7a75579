#include "rtf/text_decoder.h"

#include "rtf/unicode.h"

namespace rtf {

void TextDecoder::setCodePage(const CodePage &page, Buffer<char16_t> &out)
{
    if (&page == page_)
        return;
    finish(out);
    page_ = &page;
}

void TextDecoder::finish(Buffer<char16_t> &out)
{
    // A lead byte left alone is most often a windows-1252 character in a
    // font that claims a double-byte charset (list bullets do this).
    if (pending_bytes_ != 0 && page_->kind() == CodePage::Kind::DoubleByte)
        out.push_back(CodePage::get(kFallbackCodePage).single(static_cast<std::uint8_t>(pending_[0])));
    else if (pending_bytes_ != 0)
        out.push_back(kReplacementCharacter);
    pending_bytes_ = 0;
}

void TextDecoder::decode(std::string_view bytes, Buffer<char16_t> &out)
{
    switch (page_->kind()) {
    case CodePage::Kind::SingleByte: {
        char16_t *dest = out.extend(bytes.size());
        for (char c : bytes)
            *dest++ = page_->single(static_cast<std::uint8_t>(c));
        return;
    }
    case CodePage::Kind::Utf8: decodeUtf8(bytes, out); return;
    case CodePage::Kind::DoubleByte:
        for (char c : bytes)
            decodeDoubleByte(static_cast<std::uint8_t>(c), out);
        return;
    }
}

void TextDecoder::decodeByte(std::uint8_t byte, Buffer<char16_t> &out)
{
    const char c = static_cast<char>(byte);
    decode(std::string_view(&c, 1), out);
}

void TextDecoder::decodeDoubleByte(std::uint8_t byte, Buffer<char16_t> &out)
{
    if (pending_bytes_ != 0) {
        pending_bytes_ = 0;
        out.push_back(page_->pair(static_cast<std::uint8_t>(pending_[0]), byte));
    } else if (page_->isLeadByte(byte)) {
        pending_[0] = static_cast<char>(byte);
        pending_bytes_ = 1;
    } else {
        out.push_back(page_->single(byte));
    }
}

void TextDecoder::decodeUtf8(std::string_view bytes, Buffer<char16_t> &out)
{
    bytes = completePendingUtf8(bytes, out);
    // No sequence gives more units than it has bytes.
    const std::size_t room = bytes.size();
    char16_t *const start = out.extend(room);
    char16_t *dest = start;
    while (!bytes.empty()) {
        const Utf8Sequence sequence = rtf::decodeUtf8(bytes);
        if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
            pending_bytes_ = bytes.copy(pending_.data(), bytes.size());
            break;
        }
        dest = appendUtf16OrReplacement(sequence, dest);
        bytes.remove_prefix(sequence.length);
    }
    out.shrink(room - static_cast<std::size_t>(dest - start));
}

// Gives the bytes that a waiting sequence needs to it, one at a time, until
// decodeUtf8() can tell what the sequence is; returns the bytes after them.
std::string_view TextDecoder::completePendingUtf8(std::string_view bytes, Buffer<char16_t> &out)
{
    while (pending_bytes_ != 0 && !bytes.empty()) {
        pending_[pending_bytes_] = bytes.front();
        const Utf8Sequence sequence = rtf::decodeUtf8(std::string_view(pending_.data(), pending_bytes_ + 1));
        if (sequence.kind == Utf8Sequence::Kind::Incomplete) {
            ++pending_bytes_;
            bytes.remove_prefix(1);
            continue;
        }
        // A byte that cuts the sequence short is not part of it: it starts afresh.
        if (sequence.length > pending_bytes_)
            bytes.remove_prefix(1);
        pending_bytes_ = 0;
        char16_t units[2];
        out.append(
            std::u16string_view(units, static_cast<std::size_t>(appendUtf16OrReplacement(sequence, units) - units)));
    }
    return bytes;
}

} // namespace rtf
