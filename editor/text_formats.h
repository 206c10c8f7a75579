// How the RTF engine's formats are kept in a QTextDocument, both ways.
//
// Character formats: size and style are always set, as RTF fixes them for
// every run; the face, colour and charset only where the run has its own (a
// named font, a colour that is not automatic, a charset other than the
// default), so that equal RTF formats always give equal Qt formats and the
// rest follows the editor's default format. Colour "automatic" is the absence
// of a foreground; the RTF charset lives in a user property so that it comes
// back on saving. Super- and subscript are Qt's vertical alignments, which
// shrink the text as word processors do. Paragraph indents and spacing are twips in RTF and pixels
// at 96 dpi in the document; twips / 15 is kept unrounded, so the way back
// gives the same twips.
#pragma once

#include "rtf/format.h"
#include "rtf/list_format.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace text_formats {

// The user property that holds a run's RTF \fcharset value.
inline constexpr int kCharsetProperty = QTextFormat::UserProperty + 1;
// The user property that holds a run's \up (positive) or \dn raise in
// half-points; it is shown as the baseline offset, a share of the size.
inline constexpr int kRaiseProperty = QTextFormat::UserProperty + 2;
// The block property that holds a list paragraph's label tabs (the label,
// shown as text, ends with the block's that-many-th tab).
inline constexpr int kListLabelTabsProperty = QTextFormat::UserProperty + 3;
// The block property set where the paragraph's hanging indent is a tab stop
// of its own (among the block's tab positions, not the file's stops).
inline constexpr int kHangingTabProperty = QTextFormat::UserProperty + 4;
// The block properties of a paragraph of a list (RTF's \lsN and \ilvlN):
// the list, shared by its blocks as a BlockList, and the paragraph's level
// in it.
inline constexpr int kListProperty = QTextFormat::UserProperty + 5;
inline constexpr int kListLevelProperty = QTextFormat::UserProperty + 6;
// What kListProperty holds. Qt merges block formats whose properties compare
// equal, and two lists that describe the same are still two lists, each
// numbered on its own: the holder compares by identity.
struct BlockList {
    rtf::ListRef list;
    friend bool operator==(const BlockList &a, const BlockList &b) { return a.list.get() == b.list.get(); }
};
// The property of a run whose symbol font's bullets are held as their
// look-alikes (symbol_bullets::shown()): the font, a symbol_bullets::Font.
inline constexpr int kShownBulletsProperty = QTextFormat::UserProperty + 7;
// The user property that holds the Latin format of a run whose characters
// are shown in their class's (rtf::CharFormat::latin): its face, charset,
// size in half-points, bold and italic, so that saving gives it back.
inline constexpr int kLatinFormatProperty = QTextFormat::UserProperty + 8;

QTextCharFormat toQt(const rtf::CharFormat &format);
QTextBlockFormat toQt(const rtf::ParaFormat &format);

// Properties that `format` does not set are taken from `default_font`, the
// document's default font (family and size).
rtf::CharFormat fromQt(const QTextCharFormat &format, const QFont &default_font);
rtf::ParaFormat fromQt(const QTextBlockFormat &format);

} // namespace text_formats
