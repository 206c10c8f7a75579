// The user's edits made while a file is still loading into its document
// (document_loader.h), so that they can be undone once it is all in.
//
// Qt's undo is off while the document loads: its history would hold every
// part appended, and turning it off, as loading must, clears it. So the
// journal makes each edit itself and notes where it was and what it removed,
// with its formats. When the loading ends it takes the edits back, newest
// first, with undo still off, and once undo is on makes them again as Qt's
// text control or the editor's own code for long paragraphs would have made
// them: the undo history, down to typed letters merging into one step, is
// the one that editing the whole file would have left.
//
// Only simple edits are journaled: typing, Enter, Backspace and Delete, with
// or without a selection, in paragraphs before the last. The loading goes on
// appending to the last paragraph (and the RTF reader sets its format when
// it ends), so an edit there would land in the middle of the file. Whatever
// else edits takes the rest of the file in first. (A paragraph's list is a
// property of its format, which the journal keeps, so that a list stays one.)
#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocumentFragment>

#include <vector>

class QTextCursor;
class QTextDocument;

class LoadEditJournal {
public:
    enum class Action {
        Type,           // inserts `text` (a line break too) in place of the selection
        ParagraphBreak, // splits the paragraph in place of the selection
        DeleteBefore,   // the selection, or the character before the caret (a surrogate pair whole)
        DeleteAfter,    // the selection, or the character after the caret
    };

    struct Edit {
        Action action;
        QString text; // for Type
        // Made by the editor's own code for paragraphs laid out in pieces,
        // in an edit block, rather than by Qt's text control: they differ
        // in what Delete takes (a surrogate pair against a whole grapheme)
        // and in how the undo history groups the edits.
        bool own = false;
    };

    // Whether `edit` at `cursor` can be journaled: it touches not the
    // document's last paragraph, and is none that Qt's control makes a
    // change of formats (Backspace at an indented paragraph's start, Enter
    // in an empty paragraph).
    static bool takes(const QTextCursor &cursor, const Edit &edit);

    // Makes `edit` (one that takes() allows) at `cursor`, which moves with
    // it as the caret does, and notes it.
    void make(QTextCursor &cursor, const Edit &edit);

    bool isEmpty() const { return entries_.empty(); }
    // Forgets all that was noted, for a document emptied meanwhile.
    void clear() { entries_.clear(); }

    // Takes the edits back with `document`'s undo off, turns its undo to
    // `undo`, and makes them again; the modified flag is what it was before
    // the first edit until the edits are made again.
    void replay(QTextDocument &document, bool undo);

private:
    struct Paragraph {
        QTextBlockFormat block;
        QTextCharFormat mark; // the paragraph's own character format
    };

    struct Entry {
        Edit edit;
        int anchor = 0;   // the caret before the edit
        int position = 0; //
        int from = 0;     // where the edit removed and inserted
        int inserted = 0; // how many positions it inserted there
        QTextDocumentFragment removed;
        // The formats of the paragraphs that the edit touched, from the one
        // at `from` on: a paragraph that an edit joined to another takes
        // either's format, whatever a copy of it says.
        std::vector<Paragraph> paragraphs;
    };

    static void takeBack(QTextDocument &document, const Entry &entry);
    static void makeAgain(QTextDocument &document, const Entry &entry);

    std::vector<Entry> entries_;
    bool modified_ = false; // the document's modified flag before the first edit
};
