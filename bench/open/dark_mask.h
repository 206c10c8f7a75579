// Which pixels of a picture are dark, one bit each: the form in which the
// benchmark keeps what a window shows, to find text in it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class DarkMask {
public:
    DarkMask() = default;
    DarkMask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool dark(int x, int y) const { return bits_[index(y) + x / 64] >> (x % 64) & 1; }
    void setDark(int x, int y) { bits_[index(y) + x / 64] |= std::uint64_t(1) << (x % 64); }
    // Row y, 64 pixels to a word, pixel x in bit x % 64 of word x / 64.
    std::span<const std::uint64_t> row(int y) const { return {bits_.data() + index(y), std::size_t(words_)}; }

    bool operator==(const DarkMask &) const = default;

private:
    std::size_t index(int y) const { return std::size_t(y) * std::size_t(words_); }

    int width_ = 0;
    int height_ = 0;
    int words_ = 0; // per row
    std::vector<std::uint64_t> bits_;
};

// Writes the mask as a plain PBM picture (dark pixels black), for a
// person to check what the benchmark saw; false when it cannot.
bool writePbm(const DarkMask &mask, const std::string &path);

// Pixels that differ between two masks of one size; every pixel when the
// sizes differ.
long differingPixels(const DarkMask &a, const DarkMask &b);
