#include "vcl/rich_edit_strings.h"

#include "editor/document_file.h"
#include "editor/file_error.h"
#include "vcl/internal/file_errors.h"
#include "vcl/internal/rich_edit_document.h"
#include "vcl/rich_edit.h"

#include <QTextCursor>
#include <QTextDocument>

void TRichEditStrings::Clear()
{
    // Removing the text through a cursor, rather than clearing the document,
    // keeps everything else of the editor and lets "Cofnij" bring the text
    // back. The one paragraph left loses its formats, so that new text takes
    // the editor's font.
    QTextCursor cursor(&RichEditDocument::of(owner_));
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.endEditBlock();
}

void TRichEditStrings::LoadFromFile(const String &file_name)
{
    std::unique_ptr<QTextDocument> document;
    try {
        document = openDocumentFile(QString::fromStdU16String(file_name));
    } catch (const FileError &error) {
        throwFileException(error);
    }
    RichEditDocument::replace(owner_, std::move(document));
    owner_.SetTextLimit(TRichEdit::kDefaultTextLimit);
}

void TRichEditStrings::SaveToFile(const String &file_name)
{
    try {
        writeDocumentFile(RichEditDocument::of(owner_), QString::fromStdU16String(file_name));
    } catch (const FileError &error) {
        throwFileException(error);
    }
}
