#include "rtf/text_decoder.h"

namespace rtf {
namespace {
constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(std::uint32_t cp, Buffer<char16_t> &out)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}
} // namespace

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
        out.push_back(CodePage::get(kFallbackCodePage).single(lead_));
    else if (pending_bytes_ != 0)
        out.push_back(kReplacement);
    pending_bytes_ = 0;
    missing_bytes_ = 0;
}

void TextDecoder::decode(std::string_view bytes, Buffer<char16_t> &out)
{
    if (page_->kind() == CodePage::Kind::SingleByte) {
        char16_t *dest = out.extend(bytes.size());
        for (char c : bytes)
            *dest++ = page_->single(static_cast<std::uint8_t>(c));
        return;
    }
    for (char c : bytes)
        decodeByte(static_cast<std::uint8_t>(c), out);
}

void TextDecoder::decodeByte(std::uint8_t byte, Buffer<char16_t> &out)
{
    switch (page_->kind()) {
    case CodePage::Kind::SingleByte:
        out.push_back(page_->single(byte));
        return;
    case CodePage::Kind::Utf8:
        decodeUtf8(byte, out);
        return;
    case CodePage::Kind::DoubleByte:
        if (pending_bytes_ != 0) {
            pending_bytes_ = 0;
            out.push_back(page_->pair(lead_, byte));
        } else if (page_->isLeadByte(byte)) {
            lead_ = byte;
            pending_bytes_ = 1;
        } else {
            out.push_back(page_->single(byte));
        }
        return;
    }
}

void TextDecoder::decodeUtf8(std::uint8_t byte, Buffer<char16_t> &out)
{
    if (missing_bytes_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            code_point_ = code_point_ << 6 | (byte & 0x3F);
            ++pending_bytes_;
            if (--missing_bytes_ == 0) {
                bool overlong = (pending_bytes_ == 2 && code_point_ < 0x80) ||
                                (pending_bytes_ == 3 && code_point_ < 0x800) ||
                                (pending_bytes_ == 4 && code_point_ < 0x10000);
                bool surrogate = code_point_ >= 0xD800 && code_point_ <= 0xDFFF;
                pending_bytes_ = 0;
                if (overlong || surrogate || code_point_ > 0x10FFFF)
                    out.push_back(kReplacement);
                else
                    appendCodePoint(code_point_, out);
            }
            return;
        }
        finish(out); // a sequence cut short; the byte starts afresh
    }
    if (byte < 0x80) {
        out.push_back(byte);
        return;
    }
    int missing = (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : (byte & 0xF8) == 0xF0 ? 3 : 0;
    if (missing == 0) {
        out.push_back(kReplacement);
        return;
    }
    code_point_ = byte & (0x3F >> missing);
    missing_bytes_ = missing;
    pending_bytes_ = 1;
}

} // namespace rtf
