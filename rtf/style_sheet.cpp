/*
 * Gathers the entries of a style sheet as its groups are read, then gives, for a style's number,
 * the words to apply for it and all its bases. One current entry takes the number, base, name and
 * words, and is stored at the name's ';' or when its group closes. Lookups join a style's chain
 * once and keep the result until another entry is stored.
 */
#include "rtf/style_sheet.h"

#include <algorithm>

namespace rtf {
namespace {

// Bases deeper than this are not followed: a file may make a loop of them.
constexpr int kMaxBaseDepth = 32;

bool isNormal(std::string_view name)
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name == "Normal";
}

} // namespace

Token StyleWord::token() const
{
    Token token;
    token.kind = TokenKind::ControlWord;
    token.data = word->name;
    token.has_parameter = has_parameter;
    token.parameter = parameter;
    return token;
}

// addWord drops any word not listed here, so a new format word has no effect through styles until
// it is added.
bool isStyleFormat(Op op)
{
    switch (op) {
    case Op::Bold:
    case Op::Italic:
    case Op::Strike:
    case Op::Underline:
    case Op::UnderlineNone:
    case Op::FontSize:
    case Op::Font:
    case Op::AssociatedFont:
    case Op::FontSlotWord:
    case Op::RightToLeftBold:
    case Op::RightToLeftItalic:
    case Op::RightToLeftSize:
    case Op::Color:
    case Op::Vertical:
    case Op::Raise:
    case Op::Align:
    case Op::LeftIndent:
    case Op::RightIndent:
    case Op::FirstIndent:
    case Op::SpaceBefore:
    case Op::SpaceAfter:
    case Op::TabKindWord:
    case Op::TabPosition:
    case Op::TabBar: return true;
    default: return false;
    }
}

void StyleSheet::groupOpened(std::size_t depth)
{
    // Groups nested in an entry add to it; depth 0 stands for no open entry.
    if (entry_depth_ != 0)
        return;
    current_ = Entry{};
    entry_depth_ = depth;
    entry_used_ = false;
}

void StyleSheet::groupClosing(std::size_t depth)
{
    if (entry_depth_ != depth)
        return;
    endEntry();
    entry_depth_ = 0;
}

void StyleSheet::setNumber(Kind kind, int number)
{
    current_.kind = kind;
    current_.number = number;
    entry_used_ = true;
}

void StyleSheet::setBase(int number) { current_.base = number; }

void StyleSheet::addWord(const ControlWord &word, const Token &token)
{
    if (entry_depth_ == 0 || !isStyleFormat(word.op))
        return;
    current_.words.push_back(StyleWord{&word, token.has_parameter, token.parameter});
    entry_used_ = true;
}

void StyleSheet::nameText(std::string_view text)
{
    if (entry_depth_ == 0)
        return;
    entry_used_ = true;
    // The name may come in pieces, and 16 units are kept in all: with 10 held, at most 6 more are
    // taken.
    const std::size_t end = text.find(';');
    constexpr std::size_t kNameKept = 16;
    current_.name.append(
        text.substr(0, std::min({end, text.size(), kNameKept - std::min(kNameKept, current_.name.size())})));
    // The group is still open after this; the fresh entry keeps groupClosing from storing a second
    // one when nothing follows.
    if (end != text.npos)
        endEntry();
}

int StyleSheet::defaultParagraphStyle() const
{
    // A defined style 0 wins over the name: "Normal" numbered 15 is the default only where no
    // style 0 exists.
    if (normal_style_ < 0 || entries_.contains(keyOf(Kind::Paragraph, 0)))
        return 0;
    return normal_style_;
}

// Keeps the entry; a group without words or name (a skipped destination
// among the entries) is none.
void StyleSheet::endEntry()
{
    if (entry_used_ && current_.kind != Kind::Other) {
        if (current_.kind == Kind::Paragraph && normal_style_ < 0 && isNormal(current_.name))
            normal_style_ = current_.number;
        // The key is taken before the move empties the entry. A later entry of the same kind and
        // number replaces the earlier one.
        long long key = keyOf(current_.kind, current_.number);
        entries_[key] = std::move(current_);
        // Any joined list may hold words of the replaced entry through a base, so all go, and
        // references from words() end with them.
        resolved_.clear();
    }
    current_ = Entry{};
    entry_used_ = false;
}

const std::vector<StyleWord> &StyleSheet::words(Kind kind, int number)
{
    if (entries_.empty())
        return none_;
    long long key = keyOf(kind, number);
    auto found = resolved_.find(key);
    if (found != resolved_.end())
        return found->second;
    // The chain of bases, from the style to its farthest base.
    std::vector<const Entry *> chain;
    // A style that names itself stops at once; a loop such as 1, 2, 1 stops at 32 entries.
    for (long long at = key; chain.size() < kMaxBaseDepth;) {
        auto entry = entries_.find(at);
        if (entry == entries_.end())
            break;
        chain.push_back(&entry->second);
        if (entry->second.base < 0 || entry->second.base == entry->second.number)
            break;
        at = keyOf(kind, entry->second.base);
    }
    std::vector<StyleWord> &words = resolved_[key];
    // Farthest base first: for 2 based on 1 based on 0 the order is 0, 1, 2, so a style's own
    // words override its bases'.
    for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry)
        words.insert(words.end(), (*entry)->words.begin(), (*entry)->words.end());
    return words;
}

} // namespace rtf
