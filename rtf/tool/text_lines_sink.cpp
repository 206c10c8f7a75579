/*
 * Encodes UTF-16 runs as UTF-8 in one fixed buffer and passes it to the output callback whenever
 * it fills. Between appends `used_` stays below `piece_bytes_`, so the four spare bytes always
 * hold one more whole character and no piece ends inside one. A high surrogate is held back in
 * `pending_high_`, across runs if need be, until the next unit, control or end settles it.
 * endDocument() must come last, as it hands on what remains.
 */
#include "text_lines_sink.h"

#include "rtf/unicode.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kLongestCharacter = 4; // bytes of UTF-8

} // namespace

TextLinesSink::TextLinesSink(Output output, std::size_t piece_bytes)
    : output_(std::move(output)), piece_bytes_(std::max<std::size_t>(piece_bytes, 1)),
      piece_(piece_bytes_ + kLongestCharacter, '\0')
{
}

void TextLinesSink::text(std::u16string_view text, const rtf::CharFormat &)
{
    // An empty run must not count as content, or endDocument() would add a line end for it.
    if (text.empty())
        return;
    paragraph_has_runs_ = true;
    char *const piece = piece_.data();
    char *const full = piece + piece_bytes_;
    char *out = piece + used_;
    bool waiting = pending_high_ != 0;
    for (char16_t unit : text) {
        if (unit < 0x800 && !waiting) {
            // Most text: one or two bytes, written without a branch between them.
            const bool two = unit >= 0x80;
            // U+0105 gives C4 85. For ASCII the second byte is written too, but `out` moves by one
            // and the next character overwrites it.
            out[0] = static_cast<char>(two ? 0xC0 | unit >> 6 : unit);
            out[1] = static_cast<char>(0x80 | (unit & 0x3F));
            out += 1 + two;
        } else {
            // appendUnit() works on `used_` and may hand the piece on, so `out` is stored before
            // the call and reloaded after it.
            used_ = static_cast<std::size_t>(out - piece);
            appendUnit(unit);
            out = piece + used_;
            waiting = pending_high_ != 0;
        }
        if (out >= full) {
            used_ = static_cast<std::size_t>(out - piece);
            handOn();
            out = piece;
        }
    }
    used_ = static_cast<std::size_t>(out - piece);
}

void TextLinesSink::tab(const rtf::CharFormat &) { appendControl('\t'); }

void TextLinesSink::lineBreak(const rtf::CharFormat &) { appendControl('\n'); }

void TextLinesSink::endParagraph(const rtf::ParaFormat &)
{
    settlePendingHigh();
    piece_[used_++] = '\n';
    paragraph_has_runs_ = false;
    handOnIfFull();
}

void TextLinesSink::endDocument(const rtf::ParaFormat &)
{
    settlePendingHigh();
    if (paragraph_has_runs_)
        piece_[used_++] = '\n';
    paragraph_has_runs_ = false;
    handOn();
}

void TextLinesSink::appendControl(char character)
{
    settlePendingHigh();
    piece_[used_++] = character;
    paragraph_has_runs_ = true;
    handOnIfFull();
}

// A unit outside ASCII, or any after a high surrogate.
void TextLinesSink::appendUnit(char16_t unit)
{
    char *const piece = piece_.data();
    // D83D then DE00 becomes U+1F600, four bytes; text() checks for a full piece afterwards.
    if (pending_high_ != 0 && rtf::isLowSurrogate(unit)) {
        const char32_t code_point = rtf::combineSurrogates(std::exchange(pending_high_, 0), unit);
        used_ = static_cast<std::size_t>(rtf::appendUtf8(code_point, piece + used_) - piece);
        return;
    }
    settlePendingHigh();
    if (rtf::isHighSurrogate(unit)) {
        pending_high_ = unit;
        return;
    }
    // High surrogates have returned above, so a surrogate here is a low one without its partner.
    const char32_t code_point = rtf::isSurrogate(unit) ? rtf::kReplacementCharacter : unit;
    used_ = static_cast<std::size_t>(rtf::appendUtf8(code_point, piece + used_) - piece);
}

// A high surrogate that the next unit does not complete stands alone. It
// is settled before anything else is appended, so the piece always has
// room for it.
void TextLinesSink::settlePendingHigh()
{
    if (pending_high_ == 0)
        return;
    pending_high_ = 0;
    char *const piece = piece_.data();
    used_ = static_cast<std::size_t>(rtf::appendUtf8(rtf::kReplacementCharacter, piece + used_) - piece);
    handOnIfFull();
}

void TextLinesSink::handOnIfFull()
{
    if (used_ >= piece_bytes_)
        handOn();
}

void TextLinesSink::handOn()
{
    if (succeeded_ && used_ > 0)
        succeeded_ = output_(std::string_view(piece_).substr(0, used_));
    // Emptied even after a refusal, so later text still has room and is dropped.
    used_ = 0;
}
