#include "rtf/tokenizer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace rtf {
namespace {

// Bytes that end a run of plain text.
constexpr std::array<bool, 256> kStopsText = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {'\\', '{', '}', '\r', '\n', '\t', '\0'})
        stops[c] = true;
    return stops;
}();

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hex digit, or -1.
constexpr std::array<std::int8_t, 256> kHexValue = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] = static_cast<std::int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                    : -1);
    return values;
}();

int hexValue(char c) { return kHexValue[static_cast<unsigned char>(c)]; }

Token simple(TokenKind kind)
{
    Token t;
    t.kind = kind;
    return t;
}

Token word(std::string_view name)
{
    Token t;
    t.kind = TokenKind::ControlWord;
    t.data = name;
    return t;
}

} // namespace

Token Tokenizer::next()
{
    while (pos_ < input_.size()) {
        char c = input_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return simple(TokenKind::GroupStart);
        case '}':
            ++pos_;
            return simple(TokenKind::GroupEnd);
        case '\\': {
            Token t = afterBackslash();
            if (t.kind != TokenKind::End)
                return t;
            break; // a malformed hex escape: go on after it
        }
        case '\t':
            ++pos_;
            return word("tab");
        case '\r': case '\n': case '\0':
            ++pos_;
            break;
        default:
            return text();
        }
    }
    return Token{};
}

// Reads what follows a backslash; returns an End token for a malformed hex
// escape, which the caller skips.
Token Tokenizer::afterBackslash()
{
    ++pos_;
    if (pos_ >= input_.size())
        return Token{};
    char c = input_[pos_];
    if (isLetter(c))
        return controlWord();
    ++pos_;
    if (c == '\r' || c == '\n')
        return word("par");
    if (c == '\'') {
        int high = pos_ < input_.size() ? hexValue(input_[pos_]) : -1;
        int low = pos_ + 1 < input_.size() ? hexValue(input_[pos_ + 1]) : -1;
        if (high < 0 || low < 0) {
            pos_ += high < 0 ? 0 : 1;
            return Token{};
        }
        pos_ += 2;
        Token t;
        t.kind = TokenKind::HexByte;
        t.byte = static_cast<std::uint8_t>(high * 16 + low);
        return t;
    }
    Token t;
    t.kind = TokenKind::ControlSymbol;
    t.symbol = static_cast<std::uint8_t>(c);
    return t;
}

// A control word: letters, an optional signed number, an optional space.
// The number is read into 64 bits, saturating, then clamped to int.
Token Tokenizer::controlWord()
{
    std::size_t start = pos_;
    while (pos_ < input_.size() && isLetter(input_[pos_]))
        ++pos_;
    std::size_t length = pos_ - start;
    Token t = word(length <= kMaxControlWordLength ? input_.substr(start, length) : std::string_view());

    bool negative = pos_ + 1 < input_.size() && input_[pos_] == '-' && isDigit(input_[pos_ + 1]);
    if (negative)
        ++pos_;
    if (pos_ < input_.size() && isDigit(input_[pos_])) {
        std::int64_t value = 0;
        while (pos_ < input_.size() && isDigit(input_[pos_])) {
            if (value < INT64_MAX / 10)
                value = value * 10 + (input_[pos_] - '0');
            ++pos_;
        }
        if (negative)
            value = -value;
        value = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value;
        t.has_parameter = true;
        t.parameter = static_cast<int>(value);
    }
    if (pos_ < input_.size() && input_[pos_] == ' ')
        ++pos_;
    if (length == 3 && input_[start] == 'b' && input_[start + 1] == 'i' && input_[start + 2] == 'n')
        return binary(t.has_parameter ? t.parameter : 0);
    return t;
}

// The data of \binN: N bytes (fewer when the input ends first, none when N
// is negative).
Token Tokenizer::binary(int count)
{
    std::size_t available = input_.size() - pos_;
    std::size_t length = count <= 0 ? 0 : static_cast<std::size_t>(count);
    if (length > available)
        length = available;
    Token t;
    t.kind = TokenKind::Binary;
    t.data = input_.substr(pos_, length);
    pos_ += length;
    return t;
}

std::size_t Tokenizer::takeTextBytes(char *out, std::size_t capacity)
{
    const char *p = input_.data() + pos_;
    const char *end = input_.data() + input_.size();
    char *dest = out;
    char *dest_end = out + capacity;
    while (p < end && dest < dest_end) {
        // Plain bytes, with one bound for both the input and `out`.
        const char *plain_end = p + std::min(end - p, dest_end - dest);
        while (p < plain_end && !kStopsText[static_cast<unsigned char>(*p)])
            *dest++ = *p++;
        if (p == plain_end)
            continue;
        auto c = static_cast<unsigned char>(*p);
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
            continue;
        }
        if (c != '\\' || end - p < 2)
            break;
        char next = p[1];
        if (next == '\\' || next == '{' || next == '}') {
            *dest++ = next;
            p += 2;
            continue;
        }
        if (next != '\'' || end - p < 4)
            break;
        int high = hexValue(p[2]);
        int low = hexValue(p[3]);
        int byte = high * 16 + low;
        if (high < 0 || low < 0 || byte == '\t' || byte == '\n' || byte == '\r')
            break;
        *dest++ = static_cast<char>(byte);
        p += 4;
    }
    pos_ = static_cast<std::size_t>(p - input_.data());
    return static_cast<std::size_t>(dest - out);
}

Token Tokenizer::text()
{
    std::size_t start = pos_;
    while (pos_ < input_.size() && !kStopsText[static_cast<unsigned char>(input_[pos_])])
        ++pos_;
    Token t;
    t.kind = TokenKind::Text;
    t.data = input_.substr(start, pos_ - start);
    return t;
}

} // namespace rtf
