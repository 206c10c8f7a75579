// The control words the reader acts on, each with what it does. Words not in
// the table are ignored (and a group that starts with \* and such a word is
// skipped whole).
#pragma once

#include <cstdint>
#include <string_view>

namespace rtf {

// Where the text of a group goes.
enum class Destination : std::uint8_t {
    Body,       // the document
    Skip,       // nowhere, and nothing inside matters (nested groups included)
    Discard,    // nowhere, but nested groups may bring text back (\object's \result)
    FontTable,  // font entries
    ColorTable, // colour entries
    StyleSheet, // style entries: their formats are kept, their names dropped
    ListTable,  // \listtable and \listoverridetable: the lists' levels are kept
};

// The words of the list table, and a paragraph's list (`arg` of Op::ListWord).
enum class ListWord : std::uint8_t {
    // groups of the list table; in the body they are skipped whole
    List,
    Level,
    LevelText,
    LevelNumbers,
    Override,
    OverrideLevel, // \lfolevel: what an override changes of one level
    // a list's and a level's properties
    ListId,
    Hybrid,
    Simple,
    NumberStyle,
    StartAt,
    Follow,
    LevelAlignment,
    Legal,
    NoRestart,
    OverrideStart, // \listoverridestartat: the \levelstartat that follows is the override's
    // \lsN: the list of an override, or the paragraph's; \ilvlN the level
    ListNumber,
    LevelNumber,
    // {\*\pn ...}: a paragraph's own numbering, and its words
    Numbering,
    NumberingLevel, // \pnlvlN: a level of an outline
    NumberingBody,
    NumberingBullet,
    NumberingContinue,
    NumberingDecimal,
    NumberingUpperRoman,
    NumberingLowerRoman,
    NumberingUpperLetter,
    NumberingLowerLetter,
    NumberingOrdinal,
    NumberingCardinal,
    NumberingOrdinalText,
    NumberingStart,
    NumberingIndent,
    NumberingSpace,
    NumberingHang,
    NumberingFont,
    NumberingSize,
    NumberingBold,
    NumberingItalic,
    NumberingUnderline,
    NumberingColor,
    NumberingLeft,
    NumberingCenter,
    NumberingRight,
    NumberingTextBefore,
    NumberingTextAfter,
};

enum class Op : std::uint8_t {
    // character format; `arg` unused unless said
    Bold,
    Italic,
    Strike,
    Underline,
    UnderlineNone,
    FontSize,
    Font,
    AssociatedFont,    // \afN
    FontSlotWord,      // \loch, \hich, \dbch, and \rtlch, \ltrch for none: `arg` is a FontSlot
    RightToLeftBold,   // \ab
    RightToLeftItalic, // \ai
    RightToLeftSize,   // \afsN
    Color,
    Plain,
    Vertical, // \super, \sub, \nosupersub: `arg` is a VerticalAlign
    Raise,    // \upN; `arg` 1, or -1 for \dnN
    // styles: a paragraph's \sN, a run's \csN, a section's \dsN (not
    // kept), and in the style sheet the base
    ParagraphStyle,
    CharacterStyle,
    OtherStyle,
    StyleBase,
    // paragraph format; Align takes an Alignment as `arg`
    Pard,
    Align,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabKindWord, // \tqc, \tqr, \tqdec: the kind of the next \tx, a TabKind as `arg`
    TabPosition, // \txN
    TabBar,      // \tbN: a bar, not a stop
    // structure
    Par,
    Line,
    Tab,
    Cell,
    Row,
    PageBreak,
    Char,           // the UTF-16 unit `arg`
    FootnoteMark,   // \chftn: the number of the footnote
    Unicode,        // \uN
    UnicodeSkip,    // \ucN
    SetDestination, // the current group's destination becomes `arg`
    ListLabel,      // \pntext, \listtext: the group holds the paragraph's list label
    ListWord,       // a ListWord `arg`
    // document and tables
    AnsiCodePage,
    DocumentCodePage /* page `arg` */,
    DefaultFont,
    FontCharset,
    FontCodePage,
    ColorComponent /* 0 red, 1 green, 2 blue */,
};

struct ControlWord {
    std::string_view name;
    Op op;
    int arg;
};

// The entry for `name`, or nullptr when the reader does not act on it.
const ControlWord *findControlWord(std::string_view name);

} // namespace rtf
