#include "editor/document_builder.h"

#include "editor/text_formats.h"

#include <QTextDocument>

namespace {

// Text gathered before it goes into the document in one insertion.
constexpr qsizetype kPendingLimit = 1 << 16;

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument &document) : cursor_(&document)
{
    cursor_.movePosition(QTextCursor::End);
    paragraph_ = text_formats::fromQt(cursor_.blockFormat());
    cursor_.beginEditBlock();
    pending_.reserve(kPendingLimit);
}

DocumentBuilder::~DocumentBuilder()
{
    if (editing_)
        cursor_.endEditBlock();
}

void DocumentBuilder::pause()
{
    if (!editing_)
        return;
    flushText();
    cursor_.endEditBlock();
    editing_ = false;
}

void DocumentBuilder::resume()
{
    if (editing_ || ended_)
        return;
    cursor_.beginEditBlock();
    editing_ = true;
}

void DocumentBuilder::useFormat(const rtf::CharFormat &format)
{
    if (current_ && current_->rtf == format)
        return;
    flushText();
    for (std::size_t i = 0; i < cache_used_; ++i) {
        if (cache_[i].rtf == format) {
            current_ = &cache_[i];
            return;
        }
    }
    CachedFormat &slot = cache_[cache_used_ < cache_.size() ? cache_used_++ : cache_next_++ % cache_.size()];
    slot.rtf = format;
    slot.qt = text_formats::toQt(format);
    slot.symbols = symbol_bullets::fontOf(format.font_name);
    if (slot.symbols != symbol_bullets::Font::None) {
        slot.qt_shown_bullets = slot.qt;
        slot.qt_shown_bullets.setProperty(text_formats::kShownBulletsProperty, int(slot.symbols));
    }
    current_ = &slot;
}

void DocumentBuilder::flushText()
{
    if (pending_.isEmpty())
        return;
    cursor_.insertText(pending_, current_->qt);
    pending_.truncate(0);
}

void DocumentBuilder::text(std::u16string_view text, const rtf::CharFormat &format)
{
    if (text.empty())
        return;
    useFormat(format);
    if (current_->symbols != symbol_bullets::Font::None) {
        if (const QString shown = symbol_bullets::shown(text, current_->symbols); !shown.isEmpty()) {
            flushText();
            cursor_.insertText(shown, current_->qt_shown_bullets);
            return;
        }
    }
    pending_.append(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    if (pending_.size() >= kPendingLimit)
        flushText();
}

void DocumentBuilder::tab(const rtf::CharFormat &format)
{
    useFormat(format);
    pending_.append(u'\t');
}

void DocumentBuilder::lineBreak(const rtf::CharFormat &format)
{
    useFormat(format);
    pending_.append(QChar::LineSeparator);
}

void DocumentBuilder::setParagraphFormat(const rtf::ParaFormat &format)
{
    // Formats compare lists by what they describe, but two lists alike are
    // still two, each numbered on its own: the block takes the list itself.
    if (format == paragraph_ && format.list.get() == paragraph_.list.get())
        return;
    cursor_.setBlockFormat(text_formats::toQt(format));
    paragraph_ = format;
}

void DocumentBuilder::endParagraph(const rtf::ParaFormat &format)
{
    flushText();
    setParagraphFormat(format);
    // The new block starts with this one's format, so a run of paragraphs in
    // one format sets it only once. Its mark takes the last run's format, so
    // that an empty paragraph keeps the height of its text.
    if (current_)
        cursor_.insertBlock(cursor_.blockFormat(), current_->qt);
    else
        cursor_.insertBlock();
}

void DocumentBuilder::endDocument(const rtf::ParaFormat &last)
{
    flushText();
    setParagraphFormat(last);
    cursor_.endEditBlock();
    editing_ = false;
    ended_ = true;
}
