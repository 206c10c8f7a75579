#include "editor/symbol_bullets.h"

#include <QString>

#include <algorithm>
#include <span>

namespace symbol_bullets {
namespace {

struct Bullet {
    char16_t own;   // the font's character, as a private-use code point
    char16_t shown; // the Unicode character that looks like it
};

// The bullets that word processors offer in these fonts.
constexpr Bullet kSymbol[] = {{0xF0B7, 0x2022}, {0xF0A8, 0x2666}};
constexpr Bullet kWingdings[] = {{0xF06C, 0x25CF}, {0xF06E, 0x25A0}, {0xF071, 0x2751}, {0xF075, 0x25C6},
                                 {0xF076, 0x2756}, {0xF0A7, 0x25AA}, {0xF0D8, 0x27A2}, {0xF0FC, 0x2714}};

std::span<const Bullet> bulletsOf(Font font)
{
    switch (font) {
    case Font::Symbol: return kSymbol;
    case Font::Wingdings: return kWingdings;
    case Font::None: break;
    }
    return {};
}

bool sameFace(std::string_view face, std::string_view name)
{
    return std::equal(face.begin(), face.end(), name.begin(), name.end(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

} // namespace

Font fontOf(std::string_view face) { return sameFace(face, "Wingdings") ? Font::Wingdings : Font::Symbol; }

QString shown(std::u16string_view text, Font font)
{
    // Nearly every run holds no character of the symbol fonts' private-use
    // block, and one test of each unit tells.
    if (std::none_of(text.begin(), text.end(), [](char16_t unit) { return (unit & 0xFF00) == 0xF000; }))
        return {};
    const std::span<const Bullet> bullets = bulletsOf(font);
    bool any = false;
    for (char16_t unit : text) {
        for (const Bullet &bullet : bullets) {
            if (unit == bullet.shown)
                return {};
            any |= unit == bullet.own;
        }
    }
    if (!any)
        return {};
    QString result(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    for (QChar &unit : result)
        for (const Bullet &bullet : bullets)
            if (unit == QChar(bullet.own))
                unit = QChar(bullet.shown);
    return result;
}

std::u16string saved(std::u16string_view text, Font font)
{
    std::u16string result(text);
    for (char16_t &unit : result)
        for (const Bullet &bullet : bulletsOf(font))
            if (unit == bullet.shown)
                unit = bullet.own;
    return result;
}

} // namespace symbol_bullets
