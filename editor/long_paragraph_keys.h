// The caret's moves by key that the editor makes itself: every move in a
// paragraph that the layout lays out in pieces, and moves by page anywhere.
// Qt's cursor moves by character, word and line in a long paragraph go
// through a text layout of the whole paragraph, which takes as long as the
// paragraph after each edit and overruns its buffers in one of more than
// about 130 million characters; these moves read only the characters they
// pass and the pieces they land in. Qt's move by page steps line by line
// through the paragraphs' own text layouts, shaping each paragraph it
// passes besides the editor's layout of it (a page of 650-character lines
// without word wrap took 28 ms); here it is one hit test a page away.
#pragma once

#include <QString>
#include <QTextCursor>

#include <optional>
#include <utility>

class EditorLayout;
class QKeyEvent;
class QTextDocument;

namespace long_paragraph {

// The position after the character at `position`, and the one where the
// character before it starts: a surrogate pair is one character. The
// document's ends stay where they are.
int nextCharacter(const QTextDocument &document, int position);
int previousCharacter(const QTextDocument &document, int position);

// Whether `key` moves by page, or the caret of `cursor`, or the paragraph
// that `key` may take it to, is laid out in pieces.
bool concerns(const QTextCursor &cursor, const QKeyEvent &key);

enum class Outcome {
    Ignored, // not a key handled here
    Moved,   // `cursor` is where the caret goes
    Paged,   // as Moved, a page up or down: the view goes as far as the caret
    Edited,  // text next to the caret deleted through `cursor`, in an edit block
};

// Whether `key` is one that handle() deletes with: Delete, and deleting by
// words forwards or backwards.
bool deletes(const QKeyEvent &key);

// Handles a key that moves the caret or deletes next to it. `goal_x` keeps
// the caret's column over moves by line; `page` is the view's height.
Outcome handle(QTextCursor &cursor, const QKeyEvent &key, const EditorLayout &layout, qreal &goal_x, qreal page);

// Up to kWindowReach characters of the paragraph on each side of
// `position`, never ending between the halves of a surrogate pair, and
// where they start in the document.
struct TextWindow {
    QString text;
    int start = 0;
};
inline constexpr int kWindowReach = 512;
TextWindow windowAround(const QTextDocument &document, int position);

// Places `cursor` at `position` (with KeepAnchor, keeping its anchor)
// without what QTextCursor::setPosition does outside an edit block: ask
// Qt's layout of the whole paragraph for the caret's column, which after
// each edit itemizes all of the paragraph's text again (seconds in 200
// million characters). The edit block it opens for that changes nothing:
// no signal of the document tells of it and its modified flag stays.
void place(QTextCursor &cursor, int position, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);

// The word at `position` (letters, digits and marks), or the run of other
// characters there, as a double click selects it.
std::pair<int, int> wordAt(const QTextDocument &document, int position);

} // namespace long_paragraph
