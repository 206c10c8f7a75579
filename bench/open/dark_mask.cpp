/*
 * Makes masks of dark pixels, compares two of them a word at a time and writes one out as a
 * picture.
 */
#include "dark_mask.h"

#include <bit>
#include <fstream>

// Rounding up starts each row on a new word: 100 pixels take two words, and the 28 spare bits
// start as 0.
DarkMask::DarkMask(int width, int height)
    : width_(width), height_(height), words_((width + 63) / 64), bits_(std::size_t(words_) * std::size_t(height))
{
}

long differingPixels(const DarkMask &a, const DarkMask &b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return long(a.width()) * a.height() + long(b.width()) * b.height();
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto row_a = a.row(y), row_b = b.row(y);
        for (std::size_t w = 0; w < row_a.size(); ++w)
            count += std::popcount(row_a[w] ^ row_b[w]);
    }
    return count;
}

bool writePbm(const DarkMask &mask, const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << mask.width() << ' ' << mask.height() << '\n';
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); x += 8) {
            unsigned char byte = 0;
            // PBM puts the leftmost pixel in the highest bit, the reverse of the mask's words. A
            // row of 10 pixels takes two bytes, the last six bits being 0.
            for (int bit = 0; bit < 8 && x + bit < mask.width(); ++bit)
                byte |= (mask.dark(x + bit, y) ? 0x80 : 0) >> bit;
            out.put(char(byte));
        }
    }
    out.close();
    return bool(out);
}
