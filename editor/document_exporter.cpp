/*
 * Both exports replay a snapshot of the text into the sink.
 */
#include "editor/document_exporter.h"

#include "editor/document_snapshot.h"

#include <QTextDocument>

void exportDocument(const QTextDocument &document, rtf::Sink &sink)
{
    // An empty document counts one character, the final block's end, giving 0 to 0.
    exportRange(document, 0, document.characterCount() - 1, sink);
}

void exportRange(const QTextDocument &document, int start, int end, rtf::Sink &sink)
{
    DocumentSnapshot(document, start, end).replay(sink);
}
