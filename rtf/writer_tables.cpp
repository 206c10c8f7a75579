/*
 * Gives out font and colour numbers in order of first use. A hash map finds a known entry's
 * number; a miss adds to the vector and the map together, so that numbers and positions keep
 * matching. The last font is tried first, without hashing.
 */
#include "rtf/writer_tables.h"

#include <functional>

namespace rtf {

std::size_t WriterTables::FontHash::operator()(FontView font) const
{
    return std::hash<std::string_view>{}(font.name) * 31 + static_cast<std::size_t>(font.charset);
}

int WriterTables::fontNumber(std::string_view name, int charset)
{
    if (name.empty()) {
        uses_no_font_ = true;
        return kNoFont;
    }
    FontView wanted{name, charset};
    if (last_font_ >= 0 && FontEqual{}(fonts_[static_cast<std::size_t>(last_font_)], wanted))
        return last_font_;
    auto found = font_numbers_.find(wanted);
    if (found != font_numbers_.end()) {
        last_font_ = found->second;
    } else {
        last_font_ = static_cast<int>(fonts_.size());
        fonts_.push_back(FontKey{std::string(name), charset});
        font_numbers_.emplace(fonts_.back(), last_font_);
    }
    return last_font_;
}

int WriterTables::colorNumber(const Color &color)
{
    if (color.automatic)
        return 0;
    std::uint32_t key = std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | color.b;
    // The size is read before the push, so the first colour gets 1; 0 means automatic.
    auto [it, added] = color_numbers_.try_emplace(key, static_cast<int>(colors_.size() + 1));
    if (added)
        colors_.push_back(color);
    return it->second;
}

} // namespace rtf
