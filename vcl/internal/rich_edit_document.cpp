#include "vcl/internal/rich_edit_document.h"

#include "editor/rich_edit_widget.h"
#include "editor/text_index.h"
#include "vcl/internal/qt_font.h"
#include "vcl/rich_edit.h"

#include <QTextDocument>

QTextDocument &RichEditDocument::of(const TRichEdit &edit) { return *edit.editor()->document(); }

void RichEditDocument::replace(TRichEdit &edit, std::unique_ptr<QTextDocument> document)
{
    edit.text_index_.reset();
    setDocumentFont(*document, edit.font_);
    document->setUndoRedoEnabled(true);
    // The editor deletes the document it showed when it was the editor's own.
    document->setParent(edit.widget());
    edit.widget()->showDocument(document.release());
}
