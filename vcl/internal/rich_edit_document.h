// The document that a TRichEdit shows, for the framework's file reading and
// writing and its printing, and for the tests that look into the document.
#pragma once

#include <memory>

class QTextDocument;
class TRichEdit;

class RichEditDocument {
public:
    // The document `edit` shows now; the editor owns it.
    static QTextDocument &of(const TRichEdit &edit);
    // Shows `document` in `edit` in place of the one shown, which is deleted;
    // the editor takes `document`, makes the editor's font its default
    // character format and records its edits for undo.
    static void replace(TRichEdit &edit, std::unique_ptr<QTextDocument> document);
};
