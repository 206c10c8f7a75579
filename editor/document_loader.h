// A file's content going into its document while the editor already shows
// the document: the first part at once, the rest on the event loop in
// slices of a few milliseconds, so that the first screen of a large file is
// drawn long before all of it is in. Qt's document takes microseconds for
// each paragraph and each change of format, which no reading can save.
//
// Nothing may edit, save or copy all of a document that is still loading:
// whatever would, calls finish() first, which appends the rest at once (the
// editor widget does before every key that is not a mere move within the
// text or a simple edit, and the framework before any other use of the
// document), or waits for the rest with whenLoaded() (the editor's jump to
// the end). The simple edits, typing, Enter, Backspace and Delete, go
// through the loading's journal (load_edit_journal.h), which makes them
// again with undo on when all is in. Undo is off from start() until all is
// in and on after: what is appended is never recorded for undo, and leaves
// the modified flag as it was.
#pragma once

#include "editor/load_edit_journal.h"

#include <QObject>

#include <functional>
#include <memory>

class QTextDocument;
class QTimer;

class DocumentLoader final : public QObject {
    Q_OBJECT
public:
    // The content being read.
    class Source {
    public:
        virtual ~Source() = default;
        // Appends the next part of the content to the document, as much as
        // Qt inserts in a few milliseconds; false when the content is all in.
        // May throw std::bad_alloc.
        virtual bool appendNext() = 0;
    };

    // Appends the first part of `source` to `document` now and the rest from
    // the event loop; the loader is a child of the document and goes with
    // it, reading no further. Throws what the first part throws.
    static void start(QTextDocument &document, std::unique_ptr<Source> source);

    // Appends all that is left of the document's content now, and makes
    // the journal's edits again; nothing when the document is not loading.
    // When memory runs out on the way the document is left empty, the
    // journal's edits gone with the rest, so that no part of the file can
    // be taken for all of it, and std::bad_alloc is thrown; the same holds
    // for a slice appended from the event loop, whose exception goes to the
    // event loop.
    static void finish(QTextDocument &document);

    static bool isLoading(const QTextDocument &document);

    // Calls `then` once, in `receiver`'s thread, when the content is all in
    // (also when finish() takes the rest in); never when the document goes
    // or `receiver` does first. Nothing when the document is not loading.
    static void whenLoaded(const QTextDocument &document, QObject *receiver, std::function<void()> then);

    // Whether memory ran out while loading into the document, which was
    // left empty then: it holds nothing of its content.
    static bool failed(const QTextDocument &document);

    // The journal for edits made meanwhile in a document still loading;
    // null when it is not loading.
    static LoadEditJournal *journal(const QTextDocument &document);

signals:
    // The content is all in the document, and the edits in the journal are
    // about to be taken back and made again: positions then are those of
    // the same text after them. Only when the journal holds any.
    void replayingEdits();
    // The content is all in the document, with the edits made meanwhile.
    void loaded();

private:
    DocumentLoader(QTextDocument &document, std::unique_ptr<Source> source);
    static DocumentLoader *of(const QTextDocument &document);

    // Appends parts until `milliseconds` have passed or all is in; returns
    // whether all is in. -1 for no limit.
    bool append(int milliseconds);
    void appendSlice();
    void end();

    QTextDocument &document_;
    std::unique_ptr<Source> source_;
    QTimer *timer_;
    LoadEditJournal journal_;
};
