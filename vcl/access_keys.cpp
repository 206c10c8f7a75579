/*
 * Chooses a marker position for each caption in turn, then writes the caption out with its
 * ampersands doubled. The set of taken keys is shared within one call, so earlier captions limit
 * later ones.
 */
#include "vcl/access_keys.h"

#include <bitset>

namespace {

// The key a character stands for, or 0 when it cannot be one.
char16_t keyOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - u'a' + u'A');
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return c;
    return 0;
}

String escapeAmpersands(const String &caption, size_t marker_before)
{
    String shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (i == marker_before)
            shown += u'&';
        shown += caption[i];
        if (caption[i] == u'&')
            shown += u'&';
    }
    return shown;
}

} // namespace

std::vector<String> withAccessKeys(const std::vector<String> &captions)
{
    std::bitset<128> taken;
    std::vector<String> shown;
    shown.reserve(captions.size());
    for (const String &caption : captions) {
        size_t marker = String::npos;
        for (size_t i = 0; i < caption.size(); ++i) {
            const char16_t key = keyOf(caption[i]);
            // A key is 0 or an ASCII code below 128, so it fits the bitset. For "File" and "Find"
            // the keys are F and I.
            if (key && !taken[key]) {
                taken[key] = true;
                marker = i;
                break;
            }
        }
        shown.push_back(escapeAmpersands(caption, marker));
    }
    return shown;
}
