// The fonts of a document's \fonttbl, gathered as the reader meets them and
// looked up by their number in the body.
#pragma once

#include "rtf/code_page.h"
#include "rtf/text_decoder.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtf {

struct FontEntry {
    int number = 0;    // the N of \fN
    int charset = 1;   // \fcharset; 1 "default" when the entry has none
    int code_page = 0; // \cpg, 0 when absent; wins over the charset's page
    std::string name;  // UTF-8, without the closing ';'
};

class FontTable {
public:
    // Starts the entry of font `number` (a later entry with the same number
    // replaces the earlier one once its name is complete).
    void beginEntry(int number);
    void setCharset(int charset);
    void setCodePage(int code_page);

    // Name bytes in the entry's code page, and \uN units; ignored after the
    // name's ';' and before any entry has begun.
    void appendNameByte(std::uint8_t byte);
    void appendNameUnit(char16_t unit);

    // Ends the current entry's name (at ';' or at the end of its group).
    void endEntry();

    // The entry of font `number`, or nullptr when the table has none.
    const FontEntry *find(int number) const;

    // The page of names whose font has none of its own (\ansicpg's).
    void setDocumentCodePage(int page) { document_page_ = page; }

    // Grows by one each time an entry is completed, so that callers can tell
    // when what they derived from the table is stale.
    unsigned generation() const { return generation_; }

private:
    void decodePendingBytes();

    // Fonts are numbered from 0 in nearly every file: those numbers find
    // their entry by position, any others through the map.
    static constexpr int kDirectNumbers = 1024;
    std::size_t &positionOf(int number);

    std::vector<FontEntry> fonts_;
    std::vector<std::size_t> direct_;            // number -> position + 1 in fonts_, 0 for none
    std::unordered_map<int, std::size_t> index_; // other numbers -> position + 1
    FontEntry current_;
    bool open_ = false;     // an entry has begun and its name is not complete
    std::string raw_name_;  // name bytes not decoded yet
    Buffer<char16_t> name_; // the name decoded so far
    unsigned generation_ = 0;
    int document_page_ = kFallbackCodePage;
};

// The code page in which the text of `font` is written: its \cpg, else its
// charset's page, else `document_page`.
int codePageOfFont(const FontEntry *font, int document_page);

} // namespace rtf
