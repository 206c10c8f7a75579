#include "rtf/code_page.h"

#include "rtf/unicode.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace rtf {
namespace {

// iconv's name for a Windows code page number; empty when there is none.
std::string iconvName(int number)
{
    switch (number) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "JOHAB";
    case 874: return "CP874";
    // The Mac's CJK pages are close enough to Windows' for text.
    case 10001: return "CP932";
    case 10002: return "CP950";
    case 10003: return "CP949";
    case 10008: return "CP936";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 10029: return "MAC-CENTRALEUROPE";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    default: break;
    }
    if (number >= 1250 && number <= 1258)
        return "CP" + std::to_string(number);
    // The DOS pages iconv knows under their plain numbers.
    static constexpr int kDos[] = {437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869};
    for (int dos : kDos)
        if (number == dos)
            return "CP" + std::to_string(number);
    return {};
}

// Converts `bytes` with `cd` into one UTF-16 unit. Returns the unit, or U+FFFD
// when the bytes are invalid, need more than one unit or are only the start
// of a sequence (which `*incomplete` tells apart).
char16_t convert(iconv_t cd, const char *bytes, std::size_t length, bool *incomplete)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char16_t out[4] = {};
    char *in = const_cast<char *>(bytes);
    std::size_t in_left = length;
    char *out_ptr = reinterpret_cast<char *>(out);
    std::size_t out_left = sizeof out;
    std::size_t rc = iconv(cd, &in, &in_left, &out_ptr, &out_left);
    *incomplete = rc == static_cast<std::size_t>(-1) && errno == EINVAL;
    if (rc == static_cast<std::size_t>(-1))
        return kReplacementCharacter;
    // Pages that compose characters (windows-1258) hold the last one back.
    iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
    std::size_t units = (sizeof out - out_left) / sizeof(char16_t);
    return units == 1 ? out[0] : kReplacementCharacter;
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 83: return 10005;
    case 84: return 10004;
    case 85: return 10006;
    case 86: return 10081;
    case 87: return 10021;
    case 88: return 10029;
    case 89: return 10007;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177:
    case 181: return 1255;
    case 178:
    case 179:
    case 180: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

const CodePage &CodePage::get(int number)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    std::lock_guard lock(mutex);
    // Pages built already are found before iconvName() builds its string:
    // the reader asks at every change of font.
    if (auto built = pages.find(number); built != pages.end())
        return *built->second;
    if (number != kSymbolCodePage && number != kUtf8CodePage && iconvName(number).empty())
        number = kFallbackCodePage;
    auto &page = pages[number];
    if (!page)
        page = std::make_unique<CodePage>(number);
    return *page;
}

CodePage::CodePage(int number) : number_(number)
{
    if (number == kSymbolCodePage) {
        buildSymbol();
    } else if (number == kUtf8CodePage) {
        kind_ = Kind::Utf8;
        for (int b = 0; b < 256; ++b)
            single_[b] = b < 0x80 ? char16_t(b) : kReplacementCharacter;
    } else {
        std::string name = iconvName(number);
        buildFromIconv(name.empty() ? iconvName(kFallbackCodePage) : name);
    }
    for (int b = 0; b < 0x80; ++b)
        ascii_compatible_ = ascii_compatible_ && single_[b] == b && !lead_[b];
    buildReverse();
}

void CodePage::buildFromIconv(const std::string &iconv_name)
{
    iconv_t cd = iconv_open("UTF-16LE", iconv_name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // glibc always has windows-1252; a system without it still reads ASCII.
        for (int b = 0; b < 256; ++b)
            single_[b] = b < 0x80 ? char16_t(b) : kReplacementCharacter;
        return;
    }
    for (int b = 0; b < 256; ++b) {
        char byte = static_cast<char>(b);
        bool incomplete = false;
        single_[b] = convert(cd, &byte, 1, &incomplete);
        lead_[b] = incomplete;
        if (incomplete)
            kind_ = Kind::DoubleByte;
    }
    if (kind_ == Kind::DoubleByte) {
        pairs_ = std::make_unique<char16_t[]>(65536);
        for (int i = 0; i < 65536; ++i)
            pairs_[i] = kReplacementCharacter;
        for (int lead = 0; lead < 256; ++lead) {
            if (!lead_[lead])
                continue;
            for (int trail = 0x20; trail < 256; ++trail) {
                char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                bool incomplete = false;
                pairs_[lead << 8 | trail] = convert(cd, bytes, 2, &incomplete);
            }
        }
    }
    iconv_close(cd);
}

void CodePage::buildSymbol()
{
    for (int b = 0; b < 256; ++b)
        single_[b] = b < 0x20 ? char16_t(b) : char16_t(0xF000 + b);
}

void CodePage::buildReverse()
{
    reverse_ = std::make_unique<std::uint8_t[]>(65536);
    // Downwards, so that the lowest of several bytes for one character wins.
    int end = kind_ == Kind::SingleByte ? 256 : 0x80;
    for (int b = end - 1; b > 0; --b)
        if (single_[b] != kReplacementCharacter && !lead_[b])
            reverse_[single_[b]] = static_cast<std::uint8_t>(b);
}

char16_t CodePage::pair(std::uint8_t lead, std::uint8_t trail) const
{
    return pairs_ ? pairs_[lead << 8 | trail] : kReplacementCharacter;
}

} // namespace rtf
