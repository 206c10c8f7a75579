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
    auto [it, added] = index_.try_emplace(current_.number, fonts_.size());
    if (added)
        fonts_.push_back(current_);
    else
        fonts_[it->second] = current_;
    ++generation_;
}

const FontEntry *FontTable::find(int number) const
{
    auto it = index_.find(number);
    return it == index_.end() ? nullptr : &fonts_[it->second];
}

int codePageOfFont(const FontEntry *font, int document_page)
{
    if (font && font->code_page > 0)
        return font->code_page;
    int page = font ? codePageOfCharset(font->charset) : 0;
    return page != 0 ? page : document_page;
}

} // namespace rtf
