#include "rtf/parser.h"

#include "rtf/unicode.h"

#include <algorithm>
#include <limits>
#include <string>

namespace rtf {
namespace {

// True for the characters that an escape turns into a break: tab, LF, CR.
bool isControlCharacter(char16_t unit) { return unit == '\t' || unit == '\n' || unit == '\r'; }

// Whether a toggle word such as \b turns its property on: \b and \b1 do, \b0 does not.
bool isOn(const Token &token) { return !token.has_parameter || token.parameter != 0; }

// The half-points of \fsN or \afsN: RTF's default for none or nonsense.
int sizeOf(const Token &token) { return token.has_parameter && token.parameter > 0 ? token.parameter : 24; }

} // namespace

Parser::Parser(std::string_view data, Sink &sink)
    : tokenizer_(data), lists_(formats_), output_(sink, formats_), stack_(1)
{
}

void Parser::run()
{
    while (runFor(std::numeric_limits<std::size_t>::max()))
        ;
}

// Takes body text in large pieces where it can, and every other token one
// at a time, until the input or the outer group ends or `bytes` are taken.
// A step takes at least one token, so that a caller that reads on while any
// is left comes to the end whatever size it asks for.
bool Parser::runFor(std::size_t bytes)
{
    if (ended_)
        return false;
    const std::size_t step = std::max<std::size_t>(bytes, 1);
    const std::size_t stop =
        tokenizer_.position() + std::min(step, std::numeric_limits<std::size_t>::max() - tokenizer_.position());
    while (!done_ && tokenizer_.position() < stop) {
        if (bodyTextFollows()) {
            output_.takeText(tokenizer_, state().chars, stop);
            ignorable_ = false;
            continue;
        }
        Token token = tokenizer_.next();
        if (token.kind == TokenKind::End)
            done_ = true;
        else
            handle(token);
    }
    if (!done_)
        return true;
    ended_ = true;
    output_.endDocument(finished(state().paragraph));
    return false;
}

// Whether the body's text comes next and may go to the output without a
// token: what handle() would do with it, and no more.
bool Parser::bodyTextFollows()
{
    return !group_start_ && fallback_left_ == 0 && state().destination == Destination::Body && tokenizer_.atPlainText();
}

// Acts on one token (never End): braces, the \uN fallback, and then each
// kind of token in the current destination.
void Parser::handle(const Token &token)
{
    bool group_start = group_start_;
    group_start_ = token.kind == TokenKind::GroupStart;
    if (token.kind == TokenKind::GroupStart || token.kind == TokenKind::GroupEnd) {
        // A brace ends a \uN fallback early.
        fallback_left_ = 0;
        ignorable_ = false;
        if (token.kind == TokenKind::GroupStart)
            openGroup();
        else
            closeGroup();
        return;
    }
    if (state().destination == Destination::Skip)
        return;
    if (fallback_left_ > 0) {
        if (token.kind != TokenKind::Text) {
            --fallback_left_;
            return;
        }
        std::size_t skipped = std::min<std::size_t>(token.data.size(), static_cast<std::size_t>(fallback_left_));
        fallback_left_ -= static_cast<int>(skipped);
        if (skipped < token.data.size())
            text(token.data.substr(skipped));
        return;
    }
    bool was_ignorable = ignorable_;
    ignorable_ = false;
    switch (token.kind) {
    case TokenKind::ControlWord:
        ignorable_ = was_ignorable;
        controlWord(token);
        break;
    case TokenKind::ControlSymbol:
        // \* marks a destination only where a group begins; elsewhere
        // writers use it loosely and the text that follows is the body's.
        ignorable_ = token.symbol == '*' && group_start;
        controlSymbol(token.symbol);
        break;
    case TokenKind::HexByte: hexByte(token); break;
    case TokenKind::Text:
        if (group_start && token.data == "*") {
            // "{*\word" is a common corruption of "{\*\word": the star stays
            // text, but the destination after it is skipped as if marked.
            text(token.data);
            ignorable_ = true;
        } else if (state().destination == Destination::Body) {
            bodyBytes(token);
        } else {
            text(token.data);
        }
        break;
    default: // \bin data is never text
        break;
    }
}

// '{': the new group starts with a copy of the current state.
void Parser::openGroup()
{
    if (state().destination == Destination::Skip) {
        ++skipped_depth_;
        return;
    }
    if (stack_.size() >= kMaxDepth) {
        saveDeepState();
        return;
    }
    stack_.push_back(state());
    if (state().destination == Destination::StyleSheet)
        styles_.groupOpened(stack_.size());
}

// '}': the state of the group before comes back; the outer group's end
// ends the document.
void Parser::closeGroup()
{
    if (skipped_depth_ > 0) {
        --skipped_depth_;
        return;
    }
    if (state().destination == Destination::FontTable)
        formats_.fonts().endEntry();
    if (!deep_.empty() || shared_depth_ > 0) {
        restoreDeepState();
        return;
    }
    styles_.groupClosing(stack_.size());
    const bool in_lists = state().destination == Destination::ListTable;
    if (in_lists)
        lists_.groupClosing(stack_.size(), state());
    if (stack_.size() == label_depth_) {
        // A label that is all the paragraph has so far, ending with a tab,
        // makes a list item; a paragraph end clears it.
        label_tabs_ = label_at_start_ ? output_.paragraphTabs() : 0;
        label_depth_ = 0;
        output_.keepLabel(false);
    }
    if (stack_.size() <= 2) {
        // The outer group is complete; whatever follows it is not RTF. Its
        // state stays: the last paragraph's format is still needed.
        done_ = true;
        return;
    }
    stack_.pop_back();
    if (in_lists)
        takeNumbering();
}

// '{' beyond kMaxDepth: the group's state stays the deepest one's, and what
// it started from is kept for its '}' in a run-length stack, so that deep
// groups that change nothing take no room.
void Parser::saveDeepState()
{
    if (shared_depth_ > 0 || (deep_.size() >= kMaxDeepStates && !(deep_.back().state == state()))) {
        ++shared_depth_;
    } else if (!deep_.empty() && deep_.back().state == state()) {
        ++deep_.back().groups;
    } else {
        deep_.push_back({state(), 1});
    }
}

// '}' of a group beyond kMaxDepth: the state it started from comes back.
void Parser::restoreDeepState()
{
    if (shared_depth_ > 0) {
        --shared_depth_;
        return;
    }
    state() = deep_.back().state;
    if (--deep_.back().groups == 0)
        deep_.pop_back();
}

// Looks a control word up and applies it; after {\* an unknown word skips
// its group.
void Parser::controlWord(const Token &token)
{
    const ControlWord *word = findControlWord(token.data);
    if (ignorable_) {
        ignorable_ = false;
        // A character style is marked so in the style sheet and the body.
        if (!word
            || (word->op != Op::SetDestination && word->op != Op::CharacterStyle && word->op != Op::ListLabel
                && word->op != Op::ListWord)) {
            state().destination = Destination::Skip;
            return;
        }
    }
    if (word)
        apply(*word, token);
}

// Does what a known control word does in the current destination.
void Parser::apply(const ControlWord &word, const Token &token)
{
    Destination destination = state().destination;
    if (word.op == Op::SetDestination) {
        state().destination = static_cast<Destination>(word.arg);
        if (state().destination == Destination::StyleSheet)
            lists_.setStyleSheetSeen();
        return;
    }
    if (word.op == Op::ListLabel) {
        state().destination = Destination::Body;
        label_depth_ = stack_.size();
        label_at_start_ = output_.paragraphUnits() == 0 && output_.paragraphTabs() == 0;
        output_.keepLabel(true);
        return;
    }
    if (word.op == Op::Unicode) {
        unicode(token.parameter);
        return;
    }
    if (word.op == Op::UnicodeSkip) {
        state().unicode_skip = std::max(0, parameterOr(token, 1));
        return;
    }
    if (destination == Destination::FontTable) {
        applyInFontTable(word, token);
        return;
    }
    if (destination == Destination::StyleSheet) {
        applyInStyleSheet(word, token);
        return;
    }
    if (destination == Destination::ColorTable) {
        if (word.op == Op::ColorComponent)
            formats_.setColorComponent(word.arg, token.parameter);
        return;
    }
    switch (word.op) {
    case Op::AnsiCodePage: formats_.setDocumentCodePage(token.parameter); break;
    case Op::DocumentCodePage: formats_.setDocumentCodePage(word.arg); break;
    case Op::DefaultFont: formats_.setDefaultFont(parameterOr(token, 0)); break;
    case Op::Char: character(static_cast<char16_t>(word.arg)); break;
    case Op::FootnoteMark:
        // The footnote's own text is not shown, but its mark keeps its number.
        if (destination == Destination::Body)
            for (char digit : std::to_string(++footnotes_))
                character(static_cast<char16_t>(digit));
        break;
    default:
        applyCharacter(word, token);
        applyParagraph(word, token);
        break;
    }
}

// The words of a font table entry: its number, charset and code page.
void Parser::applyInFontTable(const ControlWord &word, const Token &token)
{
    FontTable &fonts = formats_.fonts();
    switch (word.op) {
    case Op::Font: fonts.beginEntry(parameterOr(token, 0)); break;
    case Op::FontCharset: fonts.setCharset(parameterOr(token, kDefaultCharset)); break;
    case Op::FontCodePage: fonts.setCodePage(parameterOr(token, 0)); break;
    default: break;
    }
}

// The words of character format, applied to the current group's state.
void Parser::applyCharacter(const ControlWord &word, const Token &token)
{
    CharState &chars = state().chars;
    switch (word.op) {
    case Op::Bold: chars.bold = isOn(token); break;
    case Op::Italic: chars.italic = isOn(token); break;
    case Op::Strike: chars.strikeout = isOn(token); break;
    case Op::Underline: chars.underline = isOn(token); break;
    case Op::UnderlineNone: chars.underline = false; break;
    case Op::FontSize: chars.size_half_points = sizeOf(token); break;
    case Op::RightToLeftBold: chars.right_to_left.bold = isOn(token); break;
    case Op::RightToLeftItalic: chars.right_to_left.italic = isOn(token); break;
    case Op::RightToLeftSize: chars.right_to_left.size_half_points = sizeOf(token); break;
    case Op::Font: setFont(chars, parameterOr(token, 0)); break;
    case Op::AssociatedFont: setAssociatedFont(chars, parameterOr(token, 0)); break;
    case Op::FontSlotWord: chars.associated.slot = static_cast<FontSlot>(word.arg); break;
    case Op::Color: chars.color = std::max(0, parameterOr(token, 0)); break;
    case Op::Plain:
        // What the paragraph's style sets is not the run's own format.
        chars = CharState{};
        applyStyle(StyleSheet::Kind::Paragraph, state().paragraph_style, true, false);
        break;
    case Op::Vertical: chars.vertical = static_cast<VerticalAlign>(word.arg); break;
    case Op::Raise: chars.raise_half_points = word.arg * std::max(0, parameterOr(token, 6)); break;
    case Op::CharacterStyle:
        if (state().destination == Destination::Body)
            applyStyle(StyleSheet::Kind::Character, parameterOr(token, 0), true, false);
        break;
    default: break;
    }
}

// Paragraph format and the structure words; text-producing words act only
// in the document's body.
void Parser::applyParagraph(const ControlWord &word, const Token &token)
{
    GroupState &group = state();
    ParaFormat &para = group.paragraph;
    bool body = group.destination == Destination::Body;
    switch (word.op) {
    case Op::Pard:
        para = ParaFormat{};
        group.paragraph_style = 0;
        applyStyle(StyleSheet::Kind::Paragraph, 0, false, true);
        break;
    case Op::ParagraphStyle:
        if (body) {
            group.paragraph_style = parameterOr(token, 0);
            applyStyle(StyleSheet::Kind::Paragraph, group.paragraph_style, true, true);
        }
        break;
    case Op::Align: para.alignment = static_cast<Alignment>(word.arg); break;
    case Op::LeftIndent: para.left_indent = parameterOr(token, 0); break;
    case Op::RightIndent: para.right_indent = parameterOr(token, 0); break;
    case Op::FirstIndent: para.first_line_indent = parameterOr(token, 0); break;
    case Op::SpaceBefore: para.space_before = parameterOr(token, 0); break;
    case Op::SpaceAfter: para.space_after = parameterOr(token, 0); break;
    case Op::TabKindWord: tab_kind_ = static_cast<TabKind>(word.arg); break;
    case Op::TabPosition:
        para.tabs.add(TabStop{parameterOr(token, 0), tab_kind_});
        tab_kind_ = TabKind::Left;
        break;
    case Op::TabBar: tab_kind_ = TabKind::Left; break;
    case Op::Par:
        if (body) {
            output_.endParagraph(finished(para));
            endRowParagraph();
        }
        break;
    case Op::Row:
        // A row is one paragraph, its cells joined by tabs: it takes the
        // format of its longest cell, as the format at \row is often reset.
        if (body) {
            output_.endParagraph(finished(row_has_cell_ ? row_format_ : para));
            endRowParagraph();
        }
        break;
    case Op::PageBreak:
        if (body)
            output_.endParagraphIfStarted(finished(para));
        break;
    case Op::Line:
        if (body)
            output_.lineBreak(group.chars);
        break;
    case Op::Tab:
        if (body)
            output_.tab(group.chars);
        break;
    case Op::Cell:
        if (body)
            endCell(para);
        break;
    case Op::ListWord: applyListWord(static_cast<ListWord>(word.arg), token); break;
    default: break;
    }
}

// A control symbol: escaped braces and backslash are text, \~ \- \_ special
// characters, the rest nothing.
void Parser::controlSymbol(std::uint8_t symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}': text(std::string_view(reinterpret_cast<const char *>(&symbol), 1)); break;
    case '~': character(0x00A0); break;
    case '-': character(0x00AD); break;
    case '_': character(0x2011); break;
    default: break; // \| \: and unknown symbols mean nothing to a text reader
    }
}

// Text bytes, given to the current destination: the body's output, a font
// name, or the ';' that ends a font or colour entry.
void Parser::text(std::string_view data)
{
    switch (state().destination) {
    case Destination::Body: output_.bytes(data, state().chars); break;
    case Destination::FontTable:
        for (char c : data) {
            if (c == ';')
                formats_.fonts().endEntry();
            else
                formats_.fonts().appendNameByte(static_cast<std::uint8_t>(c));
        }
        break;
    case Destination::ColorTable:
        for (char c : data)
            if (c == ';')
                formats_.endColor();
        break;
    case Destination::StyleSheet: styles_.nameText(data); break;
    case Destination::ListTable: lists_.bytes(data); break;
    default: break;
    }
}

// Text, \'hh escapes and escaped braces in a row go to the body in large
// pieces, taken straight from the input rather than token by token.
void Parser::bodyBytes(const Token &token)
{
    if (token.kind == TokenKind::Text)
        output_.bytes(token.data, state().chars);
    else
        output_.byte(token.byte, state().chars);
    output_.takeText(tokenizer_, state().chars);
}

// \'hh: in the body, a tab or line end it escapes is a break and any other
// byte is text; in the font table a byte of the name.
void Parser::hexByte(const Token &token)
{
    switch (state().destination) {
    case Destination::Body:
        if (isControlCharacter(token.byte))
            controlCharacter(token.byte);
        else
            bodyBytes(token);
        break;
    case Destination::FontTable: formats_.fonts().appendNameByte(token.byte); break;
    case Destination::ListTable: lists_.bytes(std::string_view(reinterpret_cast<const char *>(&token.byte), 1)); break;
    default: break;
    }
}

// \uN: N is a UTF-16 unit written as a signed 16-bit number (a negative
// one stands for N + 65536; anything outside -32768..65535 is no unit and
// becomes U+FFFD); the next \ucN units are the fallback for readers
// without Unicode.
void Parser::unicode(int value)
{
    const char16_t unit = value < -32768 || value > 65535 ? kReplacementCharacter
                                                          : static_cast<char16_t>(value < 0 ? value + 65536 : value);
    if (state().destination == Destination::Body && isControlCharacter(unit))
        controlCharacter(unit);
    else if (state().destination == Destination::Body)
        output_.unit(unit, state().chars);
    else if (state().destination == Destination::FontTable)
        formats_.fonts().appendNameUnit(unit);
    else if (state().destination == Destination::ListTable)
        lists_.unit(unit);
    fallback_left_ = state().unicode_skip;
}

// A tab or line end that comes escaped is what it says; a CR is dropped,
// since it mostly comes before a LF.
void Parser::controlCharacter(char16_t unit)
{
    if (unit == '\t')
        output_.tab(state().chars);
    else if (unit == '\n')
        output_.lineBreak(state().chars);
}

// One character of a control word or symbol, shown only in the body (and
// kept in a list level's text).
void Parser::character(char16_t unit)
{
    if (state().destination == Destination::Body)
        output_.unit(unit, state().chars);
    else if (state().destination == Destination::ListTable)
        lists_.unit(unit);
}

} // namespace rtf
