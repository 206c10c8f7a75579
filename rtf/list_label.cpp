#include "rtf/list_label.h"

#include <cstdint>

namespace rtf {
namespace {

// Text for a group of the \pn words: ASCII as it stands, the rest as \uN?,
// so that it reads the same in any code page.
void appendText(std::u16string_view text, std::string &out)
{
    for (char16_t unit : text) {
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + '?';
        }
    }
}

// Whether `label` is a number followed by '.' or ')': its style (\pndec,
// \pnlcltr, \pnucltr) and first value.
struct Numbering {
    const char *style = nullptr;
    int start = 0;
    char16_t after = 0;
};

Numbering numberingOf(std::u16string_view label)
{
    if (label.size() < 2 || (label.back() != u'.' && label.back() != u')'))
        return {};
    std::u16string_view number = label.substr(0, label.size() - 1);
    if (number.size() == 1 && number[0] >= u'a' && number[0] <= u'z')
        return {"\\pnlcltr", number[0] - u'a' + 1, label.back()};
    if (number.size() == 1 && number[0] >= u'A' && number[0] <= u'Z')
        return {"\\pnucltr", number[0] - u'A' + 1, label.back()};
    if (number.size() > 4)
        return {};
    int value = 0;
    for (char16_t digit : number) {
        if (digit < u'0' || digit > u'9')
            return {};
        value = value * 10 + (digit - u'0');
    }
    return {"\\pndec", value, label.back()};
}

// \pnfN for the label's font; none for a label in no font.
std::string fontWord(int font) { return font >= 0 ? "\\pnf" + std::to_string(font) : std::string(); }

} // namespace

std::string listWords(std::u16string_view label, int font)
{
    while (!label.empty() && label.back() == u' ')
        label.remove_suffix(1);
    while (!label.empty() && label.front() == u' ')
        label.remove_prefix(1);
    std::string out;
    if (Numbering numbering = numberingOf(label); numbering.style) {
        out = "{\\*\\pn\\pnlvlbody";
        out += numbering.style;
        out += fontWord(font) + "\\pnstart" + std::to_string(numbering.start) + "\\pnindent0{\\pntxta ";
        appendText(std::u16string_view(&numbering.after, 1), out);
    } else {
        out = "{\\*\\pn\\pnlvlblt" + fontWord(font) + "\\pnindent0{\\pntxtb ";
        appendText(label, out);
    }
    out += "}}";
    return out;
}

} // namespace rtf
