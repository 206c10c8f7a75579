/*
 * Collects one font entry at a time and files it under its number in endEntry(), which
 * beginEntry() also calls for an entry still open. Name bytes wait undecoded until a UTF-16 unit
 * or the end of the entry, so a charset or code page set before then still applies to them.
 * Outside an entry the setters do nothing.
 */
#include "rtf/font_table.h"

#include "rtf/utf.h"

namespace rtf {

void FontTable::beginEntry(int number)
{
    endEntry();
    current_ = FontEntry{};
    current_.number = number;
    open_ = true;
}

void FontTable::setCharset(int charset)
{
    if (open_)
        current_.charset = charset;
}

void FontTable::setCodePage(int code_page)
{
    if (open_)
        current_.code_page = code_page;
}

void FontTable::appendNameByte(std::uint8_t byte)
{
    if (open_)
        raw_name_.push_back(static_cast<char>(byte));
}

void FontTable::appendNameUnit(char16_t unit)
{
    if (!open_)
        return;
    // Earlier bytes must reach name_ before this unit, or the name's characters would change
    // order.
    decodePendingBytes();
    name_.push_back(unit);
}

void FontTable::decodePendingBytes()
{
    if (raw_name_.empty())
        return;
    // A symbol font's name is still written in letters.
    int page = codePageOfFont(&current_, document_page_);
    TextDecoder decoder(CodePage::get(page == kSymbolCodePage ? document_page_ : page));
    decoder.decode(raw_name_, name_);
    decoder.finish(name_);
    raw_name_.clear();
}

void FontTable::endEntry()
{
    if (!open_)
        return;
    decodePendingBytes();
    current_.name = utf16ToUtf8(trimSpaces(name_.view()));
    name_.clear();
    open_ = false;
    std::size_t &position = positionOf(current_.number);
    // Positions count from 1, so 0 means a new number: the first font gets position 1 and lies at
    // fonts_[0]. A repeated number replaces its entry in place.
    if (position == 0) {
        fonts_.push_back(current_);
        position = fonts_.size();
    } else {
        fonts_[position - 1] = current_;
    }
    ++generation_;
}

std::size_t &FontTable::positionOf(int number)
{
    if (number < 0 || number >= kDirectNumbers)
        return index_[number];
    if (direct_.empty())
        direct_.resize(kDirectNumbers);
    return direct_[static_cast<std::size_t>(number)];
}

const FontEntry *FontTable::find(int number) const
{
    std::size_t position = 0;
    if (number >= 0 && static_cast<std::size_t>(number) < direct_.size()) {
        position = direct_[static_cast<std::size_t>(number)];
    } else if (number < 0 || number >= kDirectNumbers) {
        // Looks up without inserting, unlike the [] in positionOf().
        auto it = index_.find(number);
        position = it == index_.end() ? 0 : it->second;
    }
    return position == 0 ? nullptr : &fonts_[position - 1];
}

int codePageOfFont(const FontEntry *font, int document_page)
{
    // An explicit code page wins over the charset; without either, the document's page applies.
    if (font && font->code_page > 0)
        return font->code_page;
    int page = font ? codePageOfCharset(font->charset) : 0;
    return page != 0 ? page : document_page;
}

} // namespace rtf
