#include "sample_rtf.h"

#include <random>
#include <string_view>

namespace {

// Words of Polish prose, already escaped as a writer of code page 1250 does.
constexpr std::string_view kWords[] = {
    "Za\\'bf\\'f3\\'b3\\'e6",
    "g\\'ea\\'9cl\\'b9",
    "ja\\'9f\\'f1",
    "edytor",
    "tekstu",
    "pi\\'ea\\'e6",
    "\\'bf\\'f3\\'b3tych",
    "\\'9fde\\'b3",
    "w",
    "i",
    "na",
    "kt\\'f3ry",
    "dokument",
    "zapisuje",
    "si\\'ea",
    "b\\'b3\\'b9d",
    "\\'9cwiat",
    "M\\'f3j",
    "pi\\'eaknie",
    "d\\'b3ugo",
    "Polska",
    "\\'a3\\'f3d\\'9f",
    "ksi\\'b9\\'bfka",
    "r\\'f3wnie\\'bf",
    "szybko",
    "\\'bcr\\'f3d\\'b3o",
    "czyta",
    "okno",
    "plik",
};

// Characters outside code page 1250, as \uN with their fallback.
constexpr std::string_view kUnicode[] = {"\\u1046?", "\\u8364?", "\\u20013?", "\\u-10179?\\u-8704?", "\\u945?"};

// Format changes, each undone later by its partner in kFormatOff.
constexpr std::string_view kFormatOn[] = {"\\b ", "\\i ", "\\ul ", "\\cf1 ", "\\fs28 ", "\\f1 "};
constexpr std::string_view kFormatOff[] = {"\\b0 ", "\\i0 ", "\\ulnone ", "\\cf0 ", "\\fs24 ", "\\f0 "};

} // namespace

std::string sampleRtf(std::size_t bytes)
{
    std::mt19937 random(1250);
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Calibri;}{\\f1\\froman\\fcharset238 "
        "Times New Roman;}}\r\n{\\colortbl ;\\red192\\green0\\blue0;}\r\n\\viewkind4\\uc1\r\n";
    out.reserve(bytes + 4096);
    int paragraph = 0;
    while (out.size() < bytes) {
        out += ++paragraph % 10 == 0 ? "\\pard\\qc\\sa200 " : "\\pard\\sa200\\fi360 ";
        std::size_t line_start = out.size();
        int words = 40 + static_cast<int>(random() % 80);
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
    for (int i = 0; i < count; ++i)
        rtf += "\\f" + std::to_string(i) + "\\cf" + std::to_string(i + 1) + " x";
    rtf += "}";
    return rtf;
}
