// Character formats for tests that build documents by hand.
#pragma once

#include "rtf/format.h"

#include <string>
#include <utility>

// The default character format in the font `name` (UTF-8) of `charset`.
inline rtf::CharFormat font(std::string name, int charset)
{
    rtf::CharFormat format;
    format.font_name = std::move(name);
    format.charset = charset;
    return format;
}
