/*
 * Collects decoded text in one buffer and passes it to the sink when the format changes, a tab,
 * break or paragraph end comes, or the run grows long. Bytes go through startBytes() and UTF-16
 * units through unit(); both call prepareText() before they append, so the buffer holds text of
 * one format. At most one partial character waits at a time, a high surrogate here or bytes in the
 * decoder, because each path settles the other's leftover first. Breaks settle, then flush, then
 * call the sink, which keeps document order.
 */
#include "rtf/text_output.h"

#include "rtf/unicode.h"

namespace rtf {
namespace {

// Bytes as they are, for the pages whose characters the decoder puts together.
constexpr TextTable<char> kRawBytes = makeTextTable<char>([](std::uint8_t b) { return static_cast<char>(b); });
} // namespace

TextOutput::TextOutput(Sink &sink, FormatResolver &formats)
    : sink_(sink), formats_(formats), decoder_(CodePage::get(kFallbackCodePage))
{
}

// Makes text_ ready to take text in `chars`: owed cell tabs go out first,
// and buffered text of another format is handed on.
void TextOutput::prepareText(const CharState &chars)
{
    paragraph_started_ = true;
    // Buffered text belongs before the cell's end, so it goes out ahead of the tabs. These tabs
    // take the format of what follows them and are not counted in paragraph_tabs_.
    if (pending_cells_ > 0) {
        flushText();
        for (; pending_cells_ > 0; --pending_cells_)
            sink_.tab(formats_.format(chars));
    }
    if (text_.empty() || !(chars == text_chars_)) {
        flushText();
        text_chars_ = chars;
    }
    // The limit is checked before text is added, so a run can pass it: 32767 units plus a chunk of
    // 4096 still go out as one.
    if (text_.size() >= kMaxRunUnits)
        flushText();
}

// Resolves what waits for more input: a lone high surrogate or an incomplete
// multi-byte character become U+FFFD.
void TextOutput::settle(const CharState &chars)
{
    if (pending_high_ != 0) {
        pending_high_ = 0;
        prepareText(chars);
        text_.push_back(kReplacementCharacter);
    }
    if (decoder_.pending()) {
        prepareText(chars);
        decoder_.finish(text_);
    }
}

void TextOutput::flushText()
{
    if (text_.empty())
        return;
    // Only text is kept: a tab goes straight to the sink and leaves no trace in the label.
    if (keep_label_) {
        label_.append(text_.view());
        label_format_ = formats_.format(text_chars_);
    }
    if (text_chars_.associated.any() || (right_to_left_met_ && rightToLeftApart(text_chars_)))
        textByClass(text_.view());
    else
        sink_.text(text_.view(), formats_.format(text_chars_));
    // The units move from the buffer to the counter, so paragraphUnits() gives the same sum before
    // and after a flush.
    paragraph_units_ += text_.size();
    text_.clear();
    right_to_left_met_ = false;
}

// Text in a state where classes of characters are shown apart goes in
// pieces, each in the format that its characters are shown in.
void TextOutput::textByClass(std::u16string_view text)
{
    while (!text.empty()) {
        ShownIn shown{};
        std::size_t length = runShownAlike(text, text_chars_, shown);
        sink_.text(text.substr(0, length), formats_.format(text_chars_, shown));
        text.remove_prefix(length);
    }
}

const CodePage &TextOutput::startBytes(const CharState &chars)
{
    if (pending_high_ != 0)
        settle(chars);
    // This comes before the flag is set below, since a flush in here clears right_to_left_met_.
    // Bytes waiting in the decoder are left alone, as the next ones may complete them.
    prepareText(chars);
    const CodePage &page = formats_.codePage(chars);
    decoder_.setCodePage(page, text_);
    right_to_left_met_ = right_to_left_met_ || holdsRightToLeft(page);
    return page;
}

// Whether text in `page` may hold right-to-left characters; worked out once
// for each page.
bool TextOutput::holdsRightToLeft(const CodePage &page)
{
    if (&page == right_to_left_page_)
        return right_to_left_page_holds_;
    // A UTF-8 page counts as holding such characters without a scan. Other pages are searched
    // through their single bytes and lead byte pairs until the first hit.
    auto [found, added] = right_to_left_pages_.try_emplace(&page, page.kind() == CodePage::Kind::Utf8);
    if (added && !found->second) {
        for (int first = 0; first < 256 && !found->second; ++first) {
            auto byte = static_cast<std::uint8_t>(first);
            found->second = classOf(page.single(byte)) == CharClass::Complex;
            for (int second = 0; page.isLeadByte(byte) && second < 256 && !found->second; ++second)
                found->second = classOf(page.pair(byte, static_cast<std::uint8_t>(second))) == CharClass::Complex;
        }
    }
    right_to_left_page_ = &page;
    right_to_left_page_holds_ = found->second;
    return found->second;
}

void TextOutput::bytes(std::string_view data, const CharState &chars)
{
    startBytes(chars);
    decoder_.decode(data, text_);
}

void TextOutput::takeText(Tokenizer &tokenizer, const CharState &chars, std::size_t stop)
{
    std::size_t taken;
    // A full chunk means more text may follow; a shorter one means the tokenizer met something
    // that next() must handle. Each round calls startBytes() again, so long text is still split
    // into runs.
    do {
        const CodePage &page = startBytes(chars);
        if (page.kind() == CodePage::Kind::SingleByte) {
            // Room for a whole chunk is added first and the unused part given back: if 100 units
            // come, 3996 are removed.
            char16_t *room = text_.extend(kChunk);
            taken = tokenizer.takeText(room, kChunk, textTable(page));
            text_.shrink(kChunk - taken);
        } else {
            if (!bytes_)
                bytes_ = std::make_unique_for_overwrite<char[]>(kChunk);
            taken = tokenizer.takeText(bytes_.get(), kChunk, kRawBytes);
            decoder_.decode(std::string_view(bytes_.get(), taken), text_);
        }
    } while (taken == kChunk && tokenizer.position() < stop);
}

const TextTable<char16_t> &TextOutput::textTable(const CodePage &page)
{
    if (&page != table_page_) {
        // The map owns each table through a pointer, so table_ stays valid when later pages make
        // the map grow.
        auto &table = tables_[&page];
        if (!table)
            table = std::make_unique<TextTable<char16_t>>(
                makeTextTable<char16_t>([&page](std::uint8_t b) { return page.single(b); }));
        table_page_ = &page;
        table_ = table.get();
    }
    return *table_;
}

void TextOutput::byte(std::uint8_t data, const CharState &chars)
{
    startBytes(chars);
    decoder_.decodeByte(data, text_);
}

void TextOutput::unit(char16_t data, const CharState &chars)
{
    if (decoder_.pending())
        settle(chars);
    // For example, D83D waits until DE00 arrives, then both are appended together in the format of
    // the second call.
    if (isLowSurrogate(data) && pending_high_ != 0) {
        prepareText(chars);
        text_.push_back(pending_high_);
        text_.push_back(data);
        pending_high_ = 0;
        return;
    }
    // A high surrogate still waiting here has no partner, so it becomes U+FFFD before the new unit
    // is handled.
    settle(chars);
    if (isHighSurrogate(data)) {
        pending_high_ = data;
        return;
    }
    prepareText(chars);
    text_.push_back(isLowSurrogate(data) ? kReplacementCharacter : data);
    right_to_left_met_ = right_to_left_met_ || classOf(data) == CharClass::Complex;
}

void TextOutput::tab(const CharState &chars)
{
    settle(chars);
    // Tabs owed for ended cells go out here, ahead of this one.
    prepareText(chars);
    flushText();
    ++paragraph_tabs_;
    sink_.tab(formats_.format(chars));
}

void TextOutput::lineBreak(const CharState &chars)
{
    settle(chars);
    prepareText(chars);
    flushText();
    sink_.lineBreak(formats_.format(chars));
}

void TextOutput::cell()
{
    ++pending_cells_;
    paragraph_started_ = true;
}

void TextOutput::endParagraph(const ParaFormat &format)
{
    settle(text_chars_);
    flushText();
    // Tabs still owed are dropped, so the last cell of a row adds none: two cells with text give
    // one tab between them.
    pending_cells_ = 0;
    paragraph_started_ = false;
    paragraph_units_ = 0;
    paragraph_tabs_ = 0;
    sink_.endParagraph(format);
}

void TextOutput::endParagraphIfStarted(const ParaFormat &format)
{
    if (paragraph_started_)
        endParagraph(format);
}

void TextOutput::endDocument(const ParaFormat &format)
{
    settle(text_chars_);
    flushText();
    sink_.endDocument(format);
}

void TextOutput::keepLabel(bool on)
{
    // Text buffered before the switch is handed on under the old setting, so it falls on the right
    // side of the label's start or end.
    flushText();
    keep_label_ = on;
    if (on)
        label_.clear();
}

} // namespace rtf
