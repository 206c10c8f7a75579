/*
 * Strings random words from a fixed list into whole paragraphs until the size asked for is
 * reached, so the text may run over it by part of a paragraph.
 */
#include "sample_text.h"

#include <iterator>
#include <random>
#include <string_view>

namespace {

constexpr std::string_view kWords[] = {
    "zażółć",  "gęślą", "jaźń",   "edytor",   "tekstu",   "pięć",    "żółtych", "źdźbeł", "w",
    "i",       "na",    "który",  "dokument", "zapisuje", "się",     "błąd",    "świat",  "mój",
    "pięknie", "długo", "Polska", "łódź",     "książka",  "również", "szybko",  "źródło", "czyta",
    "okno",    "plik",  "że",     "to",       "jest",     "był",     "przez",   "dla",
};

} // namespace

std::string sampleText(std::size_t bytes)
{
    // The fixed seed, and % in place of a library distribution, whose results vary between
    // standard libraries, keep the text repeatable.
    std::mt19937 random(1250);
    std::string out;
    // Room for the overrun: 149 words of at most 10 bytes, each with up to 2 bytes of separator,
    // make 1788.
    out.reserve(bytes + 2048);
    while (out.size() < bytes) {
        const int words = 40 + int(random() % 110);
        for (int w = 0; w < words; ++w) {
            std::string_view word = kWords[random() % std::size(kWords)];
            if (w == 0) {
                // A capital first letter, where it is ASCII.
                out += char(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 32 : word[0]);
                // Just one byte is taken off; the second byte of a letter such as ż follows with
                // the rest of the word.
                word.remove_prefix(1);
            }
            out += word;
            out += w + 1 == words ? ".\n" : random() % 9 == 0 ? ", " : " ";
        }
    }
    return out;
}
