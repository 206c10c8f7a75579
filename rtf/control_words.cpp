/*
 * Answers which action a control word calls for, from one constant table that pairs a name with an
 * Op and its argument. The words are listed in kWords alone: hashName() and the slots filled from
 * it at compile time lead from a name to an index, and findControlWord() takes the same path at
 * run time. Nothing here is written while the program runs, so a lookup needs no setup call and
 * the pointers it returns stay valid throughout. Names are stored without the backslash and
 * without any number, and have to be looked up in that form.
 */
#include "rtf/control_words.h"

#include "rtf/associated_fonts.h"
#include "rtf/format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace rtf {
namespace {

// ControlWord::arg is a plain int shared by all ops, and a scoped enum does not convert to int by
// itself, hence the casts here and in the table. Skip suits groups from which no text is wanted,
// not even from groups inside them, such as \info or \pict.
constexpr int kSkip = static_cast<int>(Destination::Skip);
// Besides \rtf itself, this marks inner groups whose text belongs to the document: a field's
// \fldrslt is kept this way, while the \fldinst beside it is skipped.
constexpr int kBody = static_cast<int>(Destination::Body);
constexpr int kDiscard = static_cast<int>(Destination::Discard);
// \listtable and \listoverridetable share this value, so the destination alone does not tell them
// apart; the words \list and \listoverride inside them do.
constexpr int kListTable = static_cast<int>(Destination::ListTable);

// Sorted by name (checked below), so that a word is easy to find here.
constexpr ControlWord kWords[] = {
    {"ab", Op::RightToLeftBold, 0},
    {"af", Op::AssociatedFont, 0},
    {"afs", Op::RightToLeftSize, 0},
    {"aftnsep", Op::SetDestination, kSkip},
    {"aftnsepc", Op::SetDestination, kSkip},
    {"ai", Op::RightToLeftItalic, 0},
    {"annotation", Op::SetDestination, kSkip},
    {"ansi", Op::DocumentCodePage, 1252},
    {"ansicpg", Op::AnsiCodePage, 0},
    {"atnauthor", Op::SetDestination, kSkip},
    {"atndate", Op::SetDestination, kSkip},
    {"atnicn", Op::SetDestination, kSkip},
    {"atnid", Op::SetDestination, kSkip},
    {"atnref", Op::SetDestination, kSkip},
    {"atntime", Op::SetDestination, kSkip},
    {"author", Op::SetDestination, kSkip},
    {"b", Op::Bold, 0},
    {"blue", Op::ColorComponent, 2},
    {"bullet", Op::Char, 0x2022},
    {"buptim", Op::SetDestination, kSkip},
    {"cell", Op::Cell, 0},
    {"cf", Op::Color, 0},
    {"chftn", Op::FootnoteMark, 0},
    {"colortbl", Op::SetDestination, static_cast<int>(Destination::ColorTable)},
    {"comment", Op::SetDestination, kSkip},
    {"cpg", Op::FontCodePage, 0},
    {"creatim", Op::SetDestination, kSkip},
    {"cs", Op::CharacterStyle, 0},
    {"datastore", Op::SetDestination, kSkip},
    {"dbch", Op::FontSlotWord, static_cast<int>(FontSlot::DoubleByte)},
    {"deff", Op::DefaultFont, 0},
    {"dn", Op::Raise, -1},
    {"doccomm", Op::SetDestination, kSkip},
    {"ds", Op::OtherStyle, 0},
    {"emdash", Op::Char, 0x2014},
    {"emspace", Op::Char, 0x2003},
    {"endash", Op::Char, 0x2013},
    {"enspace", Op::Char, 0x2002},
    {"f", Op::Font, 0},
    {"fcharset", Op::FontCharset, 0},
    {"fi", Op::FirstIndent, 0},
    {"field", Op::SetDestination, kBody},
    {"fldinst", Op::SetDestination, kSkip},
    {"fldrslt", Op::SetDestination, kBody},
    {"fonttbl", Op::SetDestination, static_cast<int>(Destination::FontTable)},
    {"footer", Op::SetDestination, kSkip},
    {"footerf", Op::SetDestination, kSkip},
    {"footerl", Op::SetDestination, kSkip},
    {"footerr", Op::SetDestination, kSkip},
    {"footnote", Op::SetDestination, kSkip},
    {"fs", Op::FontSize, 0},
    {"ftncn", Op::SetDestination, kSkip},
    {"ftnsep", Op::SetDestination, kSkip},
    {"ftnsepc", Op::SetDestination, kSkip},
    {"green", Op::ColorComponent, 1},
    {"header", Op::SetDestination, kSkip},
    {"headerf", Op::SetDestination, kSkip},
    {"headerl", Op::SetDestination, kSkip},
    {"headerr", Op::SetDestination, kSkip},
    {"hich", Op::FontSlotWord, static_cast<int>(FontSlot::High)},
    {"i", Op::Italic, 0},
    {"ilvl", Op::ListWord, static_cast<int>(ListWord::LevelNumber)},
    {"info", Op::SetDestination, kSkip},
    {"keywords", Op::SetDestination, kSkip},
    {"ldblquote", Op::Char, 0x201C},
    {"levelfollow", Op::ListWord, static_cast<int>(ListWord::Follow)},
    {"leveljc", Op::ListWord, static_cast<int>(ListWord::LevelAlignment)},
    {"leveljcn", Op::ListWord, static_cast<int>(ListWord::LevelAlignment)},
    {"levellegal", Op::ListWord, static_cast<int>(ListWord::Legal)},
    {"levelnfc", Op::ListWord, static_cast<int>(ListWord::NumberStyle)},
    {"levelnfcn", Op::ListWord, static_cast<int>(ListWord::NumberStyle)},
    {"levelnorestart", Op::ListWord, static_cast<int>(ListWord::NoRestart)},
    {"levelnumbers", Op::ListWord, static_cast<int>(ListWord::LevelNumbers)},
    {"levelstartat", Op::ListWord, static_cast<int>(ListWord::StartAt)},
    {"leveltext", Op::ListWord, static_cast<int>(ListWord::LevelText)},
    {"lfolevel", Op::ListWord, static_cast<int>(ListWord::OverrideLevel)},
    {"li", Op::LeftIndent, 0},
    {"lin", Op::LeftIndent, 0},
    {"line", Op::Line, 0},
    {"list", Op::ListWord, static_cast<int>(ListWord::List)},
    {"listhybrid", Op::ListWord, static_cast<int>(ListWord::Hybrid)},
    {"listid", Op::ListWord, static_cast<int>(ListWord::ListId)},
    {"listlevel", Op::ListWord, static_cast<int>(ListWord::Level)},
    {"listname", Op::SetDestination, kSkip},
    {"listoverride", Op::ListWord, static_cast<int>(ListWord::Override)},
    {"listoverridestartat", Op::ListWord, static_cast<int>(ListWord::OverrideStart)},
    {"listoverridetable", Op::SetDestination, kListTable},
    {"listpicture", Op::SetDestination, kSkip},
    {"listsimple", Op::ListWord, static_cast<int>(ListWord::Simple)},
    {"listtable", Op::SetDestination, kListTable},
    {"listtext", Op::ListLabel, 0},
    {"loch", Op::FontSlotWord, static_cast<int>(FontSlot::Low)},
    {"lquote", Op::Char, 0x2018},
    {"ls", Op::ListWord, static_cast<int>(ListWord::ListNumber)},
    {"ltrch", Op::FontSlotWord, static_cast<int>(FontSlot::None)},
    {"mac", Op::DocumentCodePage, 10000},
    {"nestcell", Op::Cell, 0},
    {"nestrow", Op::Row, 0},
    {"nesttableprops", Op::SetDestination, kBody},
    {"nonesttables", Op::SetDestination, kSkip},
    {"nonshppict", Op::SetDestination, kSkip},
    {"nosupersub", Op::Vertical, static_cast<int>(VerticalAlign::Baseline)},
    {"object", Op::SetDestination, kDiscard},
    {"operator", Op::SetDestination, kSkip},
    {"page", Op::PageBreak, 0},
    {"par", Op::Par, 0},
    {"pard", Op::Pard, 0},
    {"pc", Op::DocumentCodePage, 437},
    {"pca", Op::DocumentCodePage, 850},
    {"pict", Op::SetDestination, kSkip},
    {"plain", Op::Plain, 0},
    {"pn", Op::ListWord, static_cast<int>(ListWord::Numbering)},
    {"pnb", Op::ListWord, static_cast<int>(ListWord::NumberingBold)},
    {"pncard", Op::ListWord, static_cast<int>(ListWord::NumberingCardinal)},
    {"pncf", Op::ListWord, static_cast<int>(ListWord::NumberingColor)},
    {"pndec", Op::ListWord, static_cast<int>(ListWord::NumberingDecimal)},
    {"pnf", Op::ListWord, static_cast<int>(ListWord::NumberingFont)},
    {"pnfs", Op::ListWord, static_cast<int>(ListWord::NumberingSize)},
    {"pnhang", Op::ListWord, static_cast<int>(ListWord::NumberingHang)},
    {"pni", Op::ListWord, static_cast<int>(ListWord::NumberingItalic)},
    {"pnindent", Op::ListWord, static_cast<int>(ListWord::NumberingIndent)},
    {"pnlcltr", Op::ListWord, static_cast<int>(ListWord::NumberingLowerLetter)},
    {"pnlcrm", Op::ListWord, static_cast<int>(ListWord::NumberingLowerRoman)},
    {"pnlvl", Op::ListWord, static_cast<int>(ListWord::NumberingLevel)},
    {"pnlvlblt", Op::ListWord, static_cast<int>(ListWord::NumberingBullet)},
    {"pnlvlbody", Op::ListWord, static_cast<int>(ListWord::NumberingBody)},
    {"pnlvlcont", Op::ListWord, static_cast<int>(ListWord::NumberingContinue)},
    {"pnord", Op::ListWord, static_cast<int>(ListWord::NumberingOrdinal)},
    {"pnordt", Op::ListWord, static_cast<int>(ListWord::NumberingOrdinalText)},
    {"pnqc", Op::ListWord, static_cast<int>(ListWord::NumberingCenter)},
    {"pnql", Op::ListWord, static_cast<int>(ListWord::NumberingLeft)},
    {"pnqr", Op::ListWord, static_cast<int>(ListWord::NumberingRight)},
    {"pnsp", Op::ListWord, static_cast<int>(ListWord::NumberingSpace)},
    {"pnstart", Op::ListWord, static_cast<int>(ListWord::NumberingStart)},
    {"pntext", Op::ListLabel, 0},
    {"pntxta", Op::ListWord, static_cast<int>(ListWord::NumberingTextAfter)},
    {"pntxtb", Op::ListWord, static_cast<int>(ListWord::NumberingTextBefore)},
    {"pnucltr", Op::ListWord, static_cast<int>(ListWord::NumberingUpperLetter)},
    {"pnucrm", Op::ListWord, static_cast<int>(ListWord::NumberingUpperRoman)},
    {"pnul", Op::ListWord, static_cast<int>(ListWord::NumberingUnderline)},
    {"pnuld", Op::ListWord, static_cast<int>(ListWord::NumberingUnderline)},
    {"pnuldb", Op::ListWord, static_cast<int>(ListWord::NumberingUnderline)},
    {"pnulw", Op::ListWord, static_cast<int>(ListWord::NumberingUnderline)},
    {"printim", Op::SetDestination, kSkip},
    {"qc", Op::Align, static_cast<int>(Alignment::Center)},
    {"qd", Op::Align, static_cast<int>(Alignment::Justify)},
    {"qj", Op::Align, static_cast<int>(Alignment::Justify)},
    {"ql", Op::Align, static_cast<int>(Alignment::Left)},
    {"qr", Op::Align, static_cast<int>(Alignment::Right)},
    {"rdblquote", Op::Char, 0x201D},
    {"red", Op::ColorComponent, 0},
    {"result", Op::SetDestination, kBody},
    {"revtim", Op::SetDestination, kSkip},
    {"ri", Op::RightIndent, 0},
    {"rin", Op::RightIndent, 0},
    {"row", Op::Row, 0},
    {"rquote", Op::Char, 0x2019},
    {"rtf", Op::SetDestination, kBody},
    {"rtlch", Op::FontSlotWord, static_cast<int>(FontSlot::None)},
    {"s", Op::ParagraphStyle, 0},
    {"sa", Op::SpaceAfter, 0},
    {"sb", Op::SpaceBefore, 0},
    {"sbasedon", Op::StyleBase, 0},
    {"sect", Op::PageBreak, 0},
    {"strike", Op::Strike, 0},
    {"striked", Op::Strike, 0},
    {"stylesheet", Op::SetDestination, static_cast<int>(Destination::StyleSheet)},
    {"sub", Op::Vertical, static_cast<int>(VerticalAlign::Subscript)},
    {"subject", Op::SetDestination, kSkip},
    {"super", Op::Vertical, static_cast<int>(VerticalAlign::Superscript)},
    {"tab", Op::Tab, 0},
    {"tb", Op::TabBar, 0},
    {"title", Op::SetDestination, kSkip},
    {"tqc", Op::TabKindWord, static_cast<int>(TabKind::Center)},
    {"tqdec", Op::TabKindWord, static_cast<int>(TabKind::Decimal)},
    {"tqr", Op::TabKindWord, static_cast<int>(TabKind::Right)},
    {"tx", Op::TabPosition, 0},
    {"txe", Op::SetDestination, kSkip},
    {"u", Op::Unicode, 0},
    {"uc", Op::UnicodeSkip, 0},
    {"ud", Op::SetDestination, kBody},
    {"ul", Op::Underline, 0},
    {"uld", Op::Underline, 0},
    {"uldash", Op::Underline, 0},
    {"uldashd", Op::Underline, 0},
    {"uldashdd", Op::Underline, 0},
    {"uldb", Op::Underline, 0},
    {"ulhwave", Op::Underline, 0},
    {"ulldash", Op::Underline, 0},
    {"ulnone", Op::UnderlineNone, 0},
    {"ulth", Op::Underline, 0},
    {"ulthd", Op::Underline, 0},
    {"ulthdash", Op::Underline, 0},
    {"ulthdashd", Op::Underline, 0},
    {"ulthdashdd", Op::Underline, 0},
    {"ulthldash", Op::Underline, 0},
    {"ululdbwave", Op::Underline, 0},
    {"ulw", Op::Underline, 0},
    {"ulwave", Op::Underline, 0},
    {"up", Op::Raise, 1},
    {"upr", Op::SetDestination, kDiscard},
    {"xe", Op::SetDestination, kSkip},
};

// Characters compare as unsigned values, and a name that is the start of another comes first: li,
// lin, line, then list. Op and arg have no say in the order.
constexpr bool byName(const ControlWord &a, const ControlWord &b) { return a.name < b.name; }
// Stops the build when an entry is out of place. The lookup does not rest on this order, as it
// goes by hash. Two entries with the same name would pass, because neither is less than the other;
// the lookup would then return the upper one, which gets its slot first.
static_assert(std::is_sorted(std::begin(kWords), std::end(kWords), byName), "keep kWords sorted by name");

// An open-addressing hash table over kWords, built at compile time: a lookup
// hashes the name once and compares it with one or two entries, byte by byte
// (names are short; a call to memcmp costs more than the comparison).
constexpr std::size_t kSlots = 1024; // a power of two, over four times the words

// The slots are filled with this at compile time and searched with it at run time, so it must stay
// constexpr and depend on the name alone. For par: 3 * 31 + 112 = 205, 205 * 31 + 97 = 6452, 6452
// * 31 + 114 = 200126, and the low ten bits of that are 446. An empty name gives 0.
constexpr std::size_t hashName(std::string_view name)
{
    std::size_t hash = name.size();
    // Each character goes through unsigned char because plain char may be signed: a byte from 0x80
    // up would otherwise count as negative on some platforms and not on others.
    for (char c : name)
        hash = hash * 31 + static_cast<unsigned char>(c);
    // Masking equals a remainder only because kSlots is a power of two. Overflow in the loop does
    // no harm: unsigned arithmetic wraps, and the low ten bits come out the same whether
    // std::size_t has 32 or 64 bits.
    return hash & (kSlots - 1);
}

// A slot holds an index into kWords, or -1 while it is free. Zero cannot mark a free slot, as it
// is the index of the first word, ab. Indices instead of pointers keep a slot at two bytes, 2 KB
// for the whole table.
constexpr std::array<std::int16_t, kSlots> kSlotOf = [] {
    std::array<std::int16_t, kSlots> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        std::size_t slot = hashName(kWords[i].name);
        // A taken slot sends the word on to the next one, from 1023 round to 0. Both pnqr and tqc
        // hash to 675; pnqr stands earlier in kWords, so tqc finds 675 taken and goes to the first
        // free slot after it.
        while (slots[slot] >= 0)
            slot = (slot + 1) & (kSlots - 1);
        // The cast loses nothing: there are fewer words than slots, and std::int16_t reaches
        // 32767.
        slots[slot] = static_cast<std::int16_t>(i);
    }
    return slots;
}();

// An exact match, case included: PAR is not par.
bool sameName(std::string_view a, std::string_view b)
{
    // Has to come first, since the loop uses the length of one view to index both. Without it ul
    // would match the start of ulw, and the other way round the loop would read past the shorter
    // name.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

// An unknown name costs a walk to the next free slot. An empty name needs no check of its own: it
// starts at slot 0, equals no entry and ends in nullptr like other unknown names.
const ControlWord *findControlWord(std::string_view name)
{
    // There is no end condition, so the loop relies on at least one slot being free; kWords must
    // stay smaller than kSlots. The step has to be the one used to fill the slots, or words moved
    // on from their first slot would no longer be found.
    for (std::size_t slot = hashName(name);; slot = (slot + 1) & (kSlots - 1)) {
        int index = kSlotOf[slot];
        // A free slot proves the name absent: a word of kWords would have been put here or earlier
        // on this path, and slots are not emptied again.
        if (index < 0)
            return nullptr;
        // A taken slot is no match yet, because words that share a hash or were moved on lie on
        // the same path: the search for tqc meets another word at 675 first.
        if (sameName(kWords[index].name, name))
            return &kWords[index];
    }
}

} // namespace rtf
