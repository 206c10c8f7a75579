/*
 * Builds RTF documents by appending to one string. sampleRtf() draws words and format changes from
 * a generator with a fixed seed, so equal sizes give equal bytes; it checks the size only between
 * paragraphs and so ends somewhat above it. manyFontsAndColoursRtf() uses no random numbers.
 */
#include "sample_rtf.h"

#include "rtf_pieces.h"

#include <random>
#include <string_view>

std::string sampleRtf(std::size_t bytes)
{
    std::mt19937 random(1250);
    std::string out(kPolishHeader);
    out.reserve(bytes + 4096);
    int paragraph = 0;
    while (out.size() < bytes) {
        out += ++paragraph % 10 == 0 ? "\\pard\\qc\\sa200 " : "\\pard\\sa200\\fi360 ";
        std::size_t line_start = out.size();
        int words = 40 + static_cast<int>(random() % 80);
        // Index of the format change now in force, -1 for none. At most one is open at a time, and
        // its partner in kFormatOff ends it, at the latest before \par.
        int open = -1;
        for (int w = 0; w < words; ++w) {
            if (open < 0 && random() % 8 == 0) {
                open = static_cast<int>(random() % std::size(kFormatOn));
                out += kFormatOn[open];
            } else if (open >= 0 && random() % 4 == 0) {
                out += kFormatOff[open];
                open = -1;
            }
            out += random() % 30 == 0 ? kUnicode[random() % std::size(kUnicode)] : kWords[random() % std::size(kWords)];
            out += w + 1 == words ? "." : " ";
            if (out.size() - line_start > 200) {
                out += "\r\n";
                line_start = out.size();
            }
        }
        if (open >= 0)
            out += kFormatOff[open];
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

std::string manyFontsAndColoursRtf(int count)
{
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < count; ++i)
        rtf += "{\\f" + std::to_string(i) + "\\fcharset238 F" + std::to_string(i) + ";}";
    rtf += "}{\\colortbl;";
    for (int i = 0; i < count; ++i)
        rtf += "\\red" + std::to_string(i % 256) + "\\green" + std::to_string(i / 256 % 256) + "\\blue7;";
    rtf += "}";
    // Colours are one ahead of fonts: the lone ";" that opens the colour table is entry 0, so the
    // i-th colour is \cf i + 1.
    for (int i = 0; i < count; ++i)
        rtf += "\\f" + std::to_string(i) + "\\cf" + std::to_string(i + 1) + " x";
    rtf += "}";
    return rtf;
}
