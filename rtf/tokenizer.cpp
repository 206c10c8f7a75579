#include "rtf/tokenizer.h"

#include "rtf/hex_digits.h"

#include <array>
#include <climits>
#include <cstdint>

namespace rtf {
namespace {

constexpr std::array<bool, 256> kStopsText = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c)
        stops[c] = endsText(static_cast<std::uint8_t>(c));
    return stops;
}();

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
        case '{': ++pos_; return simple(TokenKind::GroupStart);
        case '}': ++pos_; return simple(TokenKind::GroupEnd);
        case '\\':
            if (skipMalformedHex())
                break;
            // Returned as it is made: a copy of a token just built stalls.
            return afterBackslash();
        case '\t': ++pos_; return word("tab");
        case '\r':
        case '\n':
        case '\0': ++pos_; break;
        default: return text();
        }
    }
    return Token{};
}

// Skips a hex escape at the backslash where the tokenizer stands when it is
// malformed: the backslash, the quote and a valid first digit if there is
// one. Returns whether it did.
bool Tokenizer::skipMalformedHex()
{
    std::size_t left = input_.size() - pos_;
    if (left < 2 || input_[pos_ + 1] != '\'')
        return false;
    bool high = left > 2 && hexDigitValue(input_[pos_ + 2]) >= 0;
    bool low = left > 3 && hexDigitValue(input_[pos_ + 3]) >= 0;
    if (high && low)
        return false;
    pos_ += high ? 3 : 2;
    return true;
}

// Reads what follows a backslash (never a malformed hex escape).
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
        Token t;
        t.kind = TokenKind::HexByte;
        t.byte = static_cast<std::uint8_t>(hexDigitValue(input_[pos_]) * 16 + hexDigitValue(input_[pos_ + 1]));
        pos_ += 2;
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
