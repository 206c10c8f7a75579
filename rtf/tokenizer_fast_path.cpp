// The tuned step for body text: ASCII sixteen bytes at a time where SSE2 is
// there, everything else through the code page's TextTable. Its plain
// counterpart is tokenizer_reference.cpp; tests and the fuzzer hold the two
// to the same results.
#include "rtf/hex_digits.h"
#include "rtf/tokenizer_text.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {
namespace {

// The unit of the \'hh escape at `p`, or 0 when `p` holds no such escape or
// its unit in `table` is 0. Pointers in and a value out, so that the caller's
// stay in registers whether this is inlined or not.
template <typename Unit>
Unit hexEscapeUnit(const char *p, const char *end, const TextTable<Unit> &table)
{
    if (end - p < 4 || p[0] != '\\' || p[1] != '\'')
        return 0;
    int high = hexDigitValue(p[2]);
    int low = hexDigitValue(p[3]);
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

} // namespace

template <typename Unit>
TakenText takeTextFast(std::string_view input, Unit *out, std::size_t capacity, const TextTable<Unit> &table)
{
    const char *p = input.data();
    const char *const end = input.data() + input.size();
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
    return {static_cast<std::size_t>(p - input.data()), static_cast<std::size_t>(dest - out)};
}

template TakenText takeTextFast(std::string_view, char *, std::size_t, const TextTable<char> &);
template TakenText takeTextFast(std::string_view, char16_t *, std::size_t, const TextTable<char16_t> &);

} // namespace rtf
