// The pieces that generated RTF is made of: words of Polish prose already
// escaped as a writer of code page 1250 escapes them, characters outside
// that page as \uN with a fallback, and format changes with their undoing.
#pragma once

#include <string_view>

// Words of Polish prose.
inline constexpr std::string_view kWords[] = {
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
inline constexpr std::string_view kUnicode[] = {"\\u1046?", "\\u8364?", "\\u20013?", "\\u-10179?\\u-8704?", "\\u945?"};

// Format changes, each undone later by its partner in kFormatOff.
inline constexpr std::string_view kFormatOn[] = {"\\b ", "\\i ", "\\ul ", "\\cf1 ", "\\fs28 ", "\\f1 "};
inline constexpr std::string_view kFormatOff[] = {"\\b0 ", "\\i0 ", "\\ulnone ", "\\cf0 ", "\\fs24 ", "\\f0 "};

// The font and colour tables those pieces refer to: \f0 and \f1 in
// charset 238, colour 1 red.
inline constexpr std::string_view kPolishHeader =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Calibri;}{\\f1\\froman\\fcharset238 "
    "Times New Roman;}}\r\n{\\colortbl ;\\red192\\green0\\blue0;}\r\n\\viewkind4\\uc1\r\n";
