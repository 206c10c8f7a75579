/*
 * Turns key presses into caret moves and deletions made by position arithmetic and hit tests on
 * the editor's own layout, so that Qt's cursor navigation is not used. One table maps Qt's
 * standard keys to a kind of move, and concerns(), deletes() and handle() look the key up in it,
 * so they agree on what a key means. handle() works out a target position and hands it to place(),
 * while deletions edit through the cursor and return early. The only state that outlasts a key is
 * the caller's goal_x. windowAround() and wordAt() read text near a position one character at a
 * time, within its paragraph.
 */
#include "editor/long_paragraph_keys.h"

#include "editor/editor_layout.h"
#include "editor/paragraph_pieces.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace long_paragraph {

namespace {

// Both halves of a surrogate pair fail this test, so a letter outside the basic plane counts as a
// non-word character, but a run of one class never ends inside a pair.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

// QChar::isSpace() also accepts the paragraph separator, which is left out here so that a
// paragraph's end is not taken for a blank.
bool isSpace(QChar c) { return c.isSpace() && c != QChar::ParagraphSeparator; }

// The document's last position, after its last character.
int lastPosition(const QTextDocument &document) { return document.characterCount() - 1; }

// As Qt moves by words: to the start of the next word, past the spaces
// after this one; a paragraph's end stops the move.
int nextWord(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int end = block.position() + block.length() - 1;
    // At the paragraph's end the move is a single step over the separator, to the start of the
    // next paragraph; at the document's end it stays put.
    if (position >= end)
        return nextCharacter(document, position);
    // The class of the first character decides the run: in "foo, bar" a move from 0 stops at the
    // comma, 3, and the next one passes the comma and the space to 5. From a space the first loop
    // ends at once and only the spaces are passed.
    const bool word = isWordCharacter(document.characterAt(position));
    while (position < end && !isSpace(document.characterAt(position))
           && isWordCharacter(document.characterAt(position)) == word)
        ++position;
    while (position < end && isSpace(document.characterAt(position)))
        ++position;
    return position;
}

int previousWord(const QTextDocument &document, int position)
{
    const int start = document.findBlock(position).position();
    if (position <= start)
        return previousCharacter(document, position);
    // The mirror of nextWord(): spaces go first, then the run before them, so in "foo  bar" a move
    // from 5 passes back over the spaces to 3 and ends at 0.
    while (position > start && isSpace(document.characterAt(position - 1)))
        --position;
    // Only spaces lay before the caret; the character before `start` belongs to the paragraph
    // above and must not choose the class.
    if (position == start)
        return position;
    const bool word = isWordCharacter(document.characterAt(position - 1));
    while (position > start && !isSpace(document.characterAt(position - 1))
           && isWordCharacter(document.characterAt(position - 1)) == word)
        --position;
    return position;
}

// The position at `x`, `distance` pixels above (when negative) or below
// the line of the caret at `position`.
int verticalMove(const EditorLayout &layout, int position, qreal x, qreal distance)
{
    // Measured from the caret's near edge, so a distance of 1 is enough to leave its line: with a
    // caret from 100 to 120, down tests y 121 and up tests y 99.
    const QRectF caret = layout.caretRect(position);
    const qreal y = distance < 0 ? caret.top() + distance : caret.bottom() + distance;
    return layout.hitTest(QPointF(x, y), Qt::FuzzyHit);
}

// Deletions are listed with the moves because they come from the same key table and need the same
// targets.
enum class Move { Character, Word, Line, Page, LineEdge, DocumentEdge, Delete, DeleteWord };

struct KeyMove {
    QKeySequence::StandardKey key;
    Move move;
    bool forward;
    bool select;
};

// The first match wins. Plain Backspace has no entry, so handle() ignores it; the only backward
// deletion is by word, which handle() relies on.
constexpr std::array kMoves{
    KeyMove{QKeySequence::MoveToNextChar, Move::Character, true, false},
    KeyMove{QKeySequence::SelectNextChar, Move::Character, true, true},
    KeyMove{QKeySequence::MoveToPreviousChar, Move::Character, false, false},
    KeyMove{QKeySequence::SelectPreviousChar, Move::Character, false, true},
    KeyMove{QKeySequence::MoveToNextWord, Move::Word, true, false},
    KeyMove{QKeySequence::SelectNextWord, Move::Word, true, true},
    KeyMove{QKeySequence::MoveToPreviousWord, Move::Word, false, false},
    KeyMove{QKeySequence::SelectPreviousWord, Move::Word, false, true},
    KeyMove{QKeySequence::MoveToNextLine, Move::Line, true, false},
    KeyMove{QKeySequence::SelectNextLine, Move::Line, true, true},
    KeyMove{QKeySequence::MoveToPreviousLine, Move::Line, false, false},
    KeyMove{QKeySequence::SelectPreviousLine, Move::Line, false, true},
    KeyMove{QKeySequence::MoveToNextPage, Move::Page, true, false},
    KeyMove{QKeySequence::SelectNextPage, Move::Page, true, true},
    KeyMove{QKeySequence::MoveToPreviousPage, Move::Page, false, false},
    KeyMove{QKeySequence::SelectPreviousPage, Move::Page, false, true},
    KeyMove{QKeySequence::MoveToEndOfLine, Move::LineEdge, true, false},
    KeyMove{QKeySequence::SelectEndOfLine, Move::LineEdge, true, true},
    KeyMove{QKeySequence::MoveToStartOfLine, Move::LineEdge, false, false},
    KeyMove{QKeySequence::SelectStartOfLine, Move::LineEdge, false, true},
    KeyMove{QKeySequence::MoveToEndOfDocument, Move::DocumentEdge, true, false},
    KeyMove{QKeySequence::SelectEndOfDocument, Move::DocumentEdge, true, true},
    KeyMove{QKeySequence::MoveToStartOfDocument, Move::DocumentEdge, false, false},
    KeyMove{QKeySequence::SelectStartOfDocument, Move::DocumentEdge, false, true},
    KeyMove{QKeySequence::Delete, Move::Delete, true, false},
    KeyMove{QKeySequence::DeleteEndOfWord, Move::DeleteWord, true, false},
    KeyMove{QKeySequence::DeleteStartOfWord, Move::DeleteWord, false, false},
};

std::optional<KeyMove> moveOf(const QKeyEvent &key)
{
    for (const KeyMove &move : kMoves)
        if (key.matches(move.key))
            return move;
    return std::nullopt;
}

// The validity check matters at the document's ends, where next() or previous() gives an invalid
// block.
bool piecewise(const QTextBlock &block) { return block.isValid() && ParagraphPieces::needed(block); }

} // namespace

// The separator between paragraphs counts as a character, so a step from a paragraph's end lands
// at the start of the next. A high surrogate without its low half is passed as one position.
int nextCharacter(const QTextDocument &document, int position)
{
    if (position >= lastPosition(document))
        return position;
    const int next = position + 1;
    return document.characterAt(position).isHighSurrogate() && document.characterAt(next).isLowSurrogate() ? next + 1
                                                                                                           : next;
}

int previousCharacter(const QTextDocument &document, int position)
{
    if (position <= 0)
        return 0;
    const int previous = position - 1;
    return previous > 0 && document.characterAt(previous).isLowSurrogate()
                   && document.characterAt(previous - 1).isHighSurrogate()
               ? previous - 1
               : previous;
}

bool concerns(const QTextCursor &cursor, const QKeyEvent &key)
{
    const std::optional<KeyMove> move = moveOf(key);
    if (!move)
        return false;
    // Moves by page are taken whatever the paragraph's length, so this comes before the block is
    // looked at.
    if (move->move == Move::Page)
        return true;
    const QTextBlock block = cursor.block();
    if (piecewise(block))
        return true;
    // A move by line may land in a long paragraph nearby, one to the
    // document's edge in its first or last paragraph.
    switch (move->move) {
    case Move::Line: return piecewise(move->forward ? block.next() : block.previous());
    case Move::DocumentEdge: {
        const QTextDocument &document = *cursor.document();
        return piecewise(move->forward ? document.lastBlock() : document.firstBlock());
    }
    default: return false;
    }
}

bool deletes(const QKeyEvent &key)
{
    const std::optional<KeyMove> move = moveOf(key);
    return move && (move->move == Move::Delete || move->move == Move::DeleteWord);
}

Outcome handle(QTextCursor &cursor, const QKeyEvent &key, const EditorLayout &layout, qreal &goal_x, qreal page)
{
    const std::optional<KeyMove> move = moveOf(key);
    if (!move)
        return Outcome::Ignored;
    const QTextDocument &document = *cursor.document();
    const int position = cursor.position();
    const QRectF caret = layout.caretRect(position);
    const bool vertical = move->move == Move::Line || move->move == Move::Page;
    // A negative goal_x means that no column is kept. The first vertical move stores the caret's x
    // and later ones reuse it, so that passing a short line does not lose the column; any other
    // key handled here, deletions included, resets it.
    if (!vertical)
        goal_x = -1;
    else if (goal_x < 0)
        goal_x = caret.left();
    int target = position;
    switch (move->move) {
    case Move::Character:
        // As in Qt's editor, a selection ends at its edge on the move's side.
        if (cursor.hasSelection() && !move->select)
            target = move->forward ? cursor.selectionEnd() : cursor.selectionStart();
        else
            target = move->forward ? nextCharacter(document, position) : previousCharacter(document, position);
        break;
    case Move::Word: target = move->forward ? nextWord(document, position) : previousWord(document, position); break;
    case Move::Line: target = verticalMove(layout, position, goal_x, move->forward ? 1 : -1); break;
    case Move::Page: {
        // As far as Qt's move by page goes: down to the last line that
        // starts less than a page below the caret's start, up to the last
        // that ends less than a page above its end.
        const qreal step = std::max(page - caret.height() - 0.5, 1.0);
        target = verticalMove(layout, position, goal_x, move->forward ? step : -step);
        break;
    }
    case Move::LineEdge:
        // A point far out to the side, at the caret's mid-height, resolves to the end or start of
        // the visual line rather than of the paragraph.
        target = layout.hitTest(QPointF(move->forward ? 1e9 : -1e9, caret.center().y()), Qt::FuzzyHit);
        break;
    case Move::DocumentEdge: target = move->forward ? lastPosition(document) : 0; break;
    case Move::Delete:
    case Move::DeleteWord:
        // In an edit block a cursor does not ask Qt's layout of the whole
        // paragraph for its column, neither when moved nor after the edit.
        cursor.beginEditBlock();
        // An existing selection is all that goes, for deletion by word too. At the document's end
        // the range is empty and nothing is removed, though the outcome is still Edited.
        if (!cursor.hasSelection()) {
            const bool word = move->move == Move::DeleteWord;
            const int to = move->forward ? (word ? nextWord(document, position) : nextCharacter(document, position))
                                         : previousWord(document, position);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        cursor.endEditBlock();
        return Outcome::Edited;
    }
    // A negative hit becomes the document's start, so place() never gets a position below 0.
    place(cursor, std::max(target, 0), move->select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return move->move == Move::Page ? Outcome::Paged : Outcome::Moved;
}

void place(QTextCursor &cursor, int position, QTextCursor::MoveMode mode)
{
    QTextDocument &document = *cursor.document();
    // Must stay in force until the function returns: ending the edit block and restoring the
    // modified flag could both emit signals.
    const QSignalBlocker quiet(document);
    // With undo off, the end of any edit block marks the document modified.
    const bool modified = document.isModified();
    cursor.beginEditBlock();
    cursor.setPosition(position, mode);
    cursor.endEditBlock();
    document.setModified(modified);
}

TextWindow windowAround(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int paragraph_end = block.position() + block.length() - 1;
    // For a paragraph from 1000 to 6000 and position 1200, the window runs from 1000, cut off at
    // the paragraph's start, to 1712.
    int start = std::max(block.position(), position - kWindowReach);
    int end = std::min(paragraph_end, position + kWindowReach);
    // A low half at `start` has its high half outside the window, so it is left out.
    if (start > block.position() && document.characterAt(start).isLowSurrogate())
        ++start;
    // `end` is exclusive: a low half there means that the window's last character is its high
    // half, which is dropped.
    if (end < paragraph_end && document.characterAt(end).isLowSurrogate())
        --end;
    TextWindow window{QString(end - start, Qt::Uninitialized), start};
    for (int at = start; at < end; ++at)
        window.text[at - start] = document.characterAt(at);
    return window;
}

std::pair<int, int> wordAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int start = block.position();
    const int end = start + block.length() - 1;
    // A position at the paragraph's end takes the last character's run: in "foo bar", 7 becomes 6
    // and the result is 4 to 7. An empty paragraph has no such character and gives an empty range
    // below.
    if (position >= end)
        position = std::max(start, end - 1);
    if (position >= end)
        return {position, position};
    const bool word = isWordCharacter(document.characterAt(position));
    // Unlike in nextWord(), spaces are not set apart from punctuation: in "a, b" position 1 gives
    // 1 to 3, the comma and the space together.
    const auto same = [&](int at) { return isWordCharacter(document.characterAt(at)) == word; };
    int from = position;
    int to = position;
    while (from > start && same(from - 1))
        --from;
    while (to < end && same(to))
        ++to;
    return {from, to};
}

} // namespace long_paragraph
