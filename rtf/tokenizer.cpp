#include "rtf/tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The unit of the \'hh escape at `p`, or 0 when `p` holds no such escape or
// its unit in `table` is 0. Pointers in and a value out, so that the caller's
// stay in registers whether this is inlined or not.
template <typename Unit>
Unit hexEscapeUnit(const char *p, const char *end, const TextTable<Unit> &table)
{
    if (end - p < 4 || p[0] != '\\' || p[1] != '\'')
        return 0;
    int high = hexValue(p[2]);
    int low = hexValue(p[3]);
    return high < 0 || low < 0 ? Unit(0) : table.escaped[high * 16 + low];
}

#if defined(__SSE2__)
constexpr std::ptrdiff_t kBlock = 16;

// A mask of the bytes in `block` that the ASCII fast path leaves alone (bit
// i for byte i): those that end text, other control characters, and bytes
// of 0x80 and up.
unsigned specialBytes(__m128i block)
{
    // Signed: bytes of 0x80 and up are negative, so below 0x20 as well.
    __m128i special = _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(block, _mm_set1_epi8('\\')));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(block, _mm_set1_epi8('{')));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(block, _mm_set1_epi8('}')));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}

void storeBlock(char *dest, __m128i block) { _mm_storeu_si128(reinterpret_cast<__m128i *>(dest), block); }

void storeBlock(char16_t *dest, __m128i block)
{
    __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dest), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dest + 8), _mm_unpackhi_epi8(block, zero));
}

// Copies plain ASCII bytes as they are, or widened to UTF-16, 16 at a time,
// and the \'hh escapes between them through `table`, up to the first byte
// that needs a closer look; stops earlier when fewer than 16 bytes or units
// of room are left. A block is stored whole, beyond its plain bytes, into
// room that is there.
template <typename Unit>
void takeAscii(const char *&p, const char *end, Unit *&dest, Unit *dest_end, const TextTable<Unit> &table)
{
    while (end - p >= kBlock && dest_end - dest >= kBlock) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        unsigned special = specialBytes(block);
        storeBlock(dest, block);
        std::ptrdiff_t plain = special == 0 ? kBlock : std::countr_zero(special);
        p += plain;
        dest += plain;
        // In most languages but English, text is short runs of ASCII
        // between \'hh escapes; they are taken here rather than by the caller.
        if (special == 0)
            continue;
        Unit unit = hexEscapeUnit(p, end, table);
        if (unit == 0)
            return;
        *dest++ = unit;
        p += 4;
    }
}
#else
template <typename Unit>
void takeAscii(const char *&, const char *, Unit *&, Unit *, const TextTable<Unit> &)
{
}
#endif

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
        case '\\':
            if (skipMalformedHex())
                break;
            // Returned as it is made: a copy of a token just built stalls.
            return afterBackslash();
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

// Skips a hex escape at the backslash where the tokenizer stands when it is
// malformed: the backslash, the quote and a valid first digit if there is
// one. Returns whether it did.
bool Tokenizer::skipMalformedHex()
{
    std::size_t left = input_.size() - pos_;
    if (left < 2 || input_[pos_ + 1] != '\'')
        return false;
    bool high = left > 2 && hexValue(input_[pos_ + 2]) >= 0;
    bool low = left > 3 && hexValue(input_[pos_ + 3]) >= 0;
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
        t.byte = static_cast<std::uint8_t>(hexValue(input_[pos_]) * 16 + hexValue(input_[pos_ + 1]));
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

template <typename Unit>
std::size_t Tokenizer::takeText(Unit *out, std::size_t capacity, const TextTable<Unit> &table)
{
    const char *p = input_.data() + pos_;
    const char *const end = input_.data() + input_.size();
    Unit *dest = out;
    Unit *const dest_end = out + capacity;
    while (p < end && dest < dest_end) {
        if (table.ascii)
            takeAscii(p, end, dest, dest_end, table);
        // Plain bytes, with one bound for both the input and `out`.
        const char *const plain_end = p + std::min(end - p, dest_end - dest);
        for (Unit unit; p < plain_end && (unit = table.plain[static_cast<unsigned char>(*p)]) != 0; ++p)
            *dest++ = unit;
        if (p == plain_end)
            continue;
        auto c = static_cast<unsigned char>(*p);
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
            continue;
        }
        if (c != '\\' || end - p < 2)
            break;
        auto next = static_cast<unsigned char>(p[1]);
        if (next == '\\' || next == '{' || next == '}') {
            if (table.escaped[next] == 0)
                break;
            *dest++ = table.escaped[next];
            p += 2;
            continue;
        }
        Unit unit = hexEscapeUnit(p, end, table);
        if (unit == 0)
            break;
        *dest++ = unit;
        p += 4;
    }
    pos_ = static_cast<std::size_t>(p - input_.data());
    return static_cast<std::size_t>(dest - out);
}

template std::size_t Tokenizer::takeText(char *, std::size_t, const TextTable<char> &);
template std::size_t Tokenizer::takeText(char16_t *, std::size_t, const TextTable<char16_t> &);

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
