#include "editor/load_edit_journal.h"

#include "editor/long_paragraph_keys.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

// Where the character after the caret of `cursor` ends: for the editor's
// own code a surrogate pair whole, for Qt's control the whole grapheme, as
// QTextCursor moves by one.
int characterAfter(const QTextCursor &cursor, bool own)
{
    const QTextDocument &document = *cursor.document();
    const int position = cursor.position();
    if (position >= document.characterCount() - 1)
        return position;
    if (!own) {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        return next.position();
    }
    return long_paragraph::nextCharacter(document, position);
}

// The positions that `edit` at `cursor` removes.
std::pair<int, int> removedRange(const QTextCursor &cursor, const LoadEditJournal::Edit &edit)
{
    if (cursor.hasSelection())
        return {cursor.selectionStart(), cursor.selectionEnd()};
    const int position = cursor.position();
    switch (edit.action) {
    case LoadEditJournal::Action::DeleteBefore:
        return {long_paragraph::previousCharacter(*cursor.document(), position), position};
    case LoadEditJournal::Action::DeleteAfter: return {position, characterAfter(cursor, edit.own)};
    default: return {position, position};
    }
}

// Calls `work` with `cursor` in an edit block that a failure closes too: a
// block left open would keep the document from ever telling its layout of a
// change again.
template <typename Work>
void inEditBlock(QTextCursor &cursor, Work &&work)
{
    cursor.beginEditBlock();
    try {
        work();
    } catch (...) {
        cursor.endEditBlock();
        throw;
    }
    cursor.endEditBlock();
}

} // namespace

bool LoadEditJournal::takes(const QTextCursor &cursor, const Edit &edit)
{
    const int to = removedRange(cursor, edit).second;
    if (to >= cursor.document()->lastBlock().position())
        return false;
    if (edit.own)
        return true;
    switch (edit.action) {
    // Qt's control makes Backspace at an indented paragraph's start a
    // change of its indent.
    case Action::DeleteBefore: return !(cursor.atBlockStart() && cursor.blockFormat().indent() > 0);
    // Qt's control makes Enter in an empty paragraph a reset of its formats,
    // and inserts no paragraph when that changes them.
    case Action::ParagraphBreak: return cursor.block().length() > 1;
    default: return true;
    }
}

void LoadEditJournal::make(QTextCursor &cursor, const Edit &edit)
{
    QTextDocument &document = *cursor.document();
    // Named, not bound: the edit below captures them, which clang before
    // version 16 does not allow of structured bindings.
    const std::pair<int, int> range = removedRange(cursor, edit);
    const int from = range.first;
    const int to = range.second;
    Entry entry;
    entry.edit = edit;
    entry.anchor = cursor.anchor();
    entry.position = cursor.position();
    entry.from = from;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next())
        entry.paragraphs.push_back({block.blockFormat(), block.charFormat()});
    // Nothing may fail once the edit is made: the entry has its room.
    entries_.reserve(entries_.size() + 1);
    if (entries_.empty())
        modified_ = document.isModified();
    const int length = document.characterCount();
    inEditBlock(cursor, [&] {
        if (!cursor.hasSelection() && from != to)
            cursor.setPosition(from == cursor.position() ? to : from, QTextCursor::KeepAnchor);
        entry.removed = cursor.selection();
        switch (edit.action) {
        case Action::Type: cursor.insertText(edit.text); break;
        case Action::ParagraphBreak: cursor.insertBlock(); break;
        case Action::DeleteBefore:
        case Action::DeleteAfter: cursor.removeSelectedText(); break;
        }
    });
    entry.inserted = document.characterCount() - length + (to - from);
    entries_.push_back(std::move(entry));
}

void LoadEditJournal::replay(QTextDocument &document, bool undo)
{
    const std::vector<Entry> entries = std::exchange(entries_, {});
    if (!entries.empty()) {
        QTextCursor all(&document);
        inEditBlock(all, [&] {
            for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
                takeBack(document, *entry);
        });
        document.setModified(modified_);
    }
    document.setUndoRedoEnabled(undo);
    for (const Entry &entry : entries)
        makeAgain(document, entry);
}

void LoadEditJournal::takeBack(QTextDocument &document, const Entry &entry)
{
    QTextCursor cursor(&document);
    cursor.setPosition(entry.from);
    cursor.setPosition(entry.from + entry.inserted, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!entry.removed.isEmpty())
        cursor.insertFragment(entry.removed);
    QTextBlock block = document.findBlock(entry.from);
    for (const Paragraph &paragraph : entry.paragraphs) {
        QTextCursor in(block);
        in.setBlockFormat(paragraph.block);
        in.setBlockCharFormat(paragraph.mark);
        block = block.next();
    }
}

// As the key's own handler makes the edit: Qt's control through its cursor,
// the editor's own code through a cursor in an edit block, which undo puts
// back where the block began.
void LoadEditJournal::makeAgain(QTextDocument &document, const Entry &entry)
{
    const Edit &edit = entry.edit;
    QTextCursor cursor(&document);
    long_paragraph::place(cursor, entry.anchor);
    long_paragraph::place(cursor, entry.position, QTextCursor::KeepAnchor);
    const auto make = [&] {
        switch (edit.action) {
        case Action::Type: cursor.insertText(edit.text); break;
        case Action::ParagraphBreak: cursor.insertBlock(); break;
        case Action::DeleteBefore: cursor.deletePreviousChar(); break;
        case Action::DeleteAfter:
            if (!edit.own) {
                cursor.deleteChar();
                break;
            }
            if (!cursor.hasSelection())
                cursor.setPosition(characterAfter(cursor, true), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        }
    };
    if (edit.own)
        inEditBlock(cursor, make);
    else
        make();
}
