#include "vcl/rich_edit.h"

#include "editor/document_file.h"
#include "editor/file_error.h"
#include "vcl/file_errors.h"

#include <QTextCursor>
#include <QTextDocument>

void TRichEditStrings::Clear()
{
    // Removing the text through a cursor, rather than clearing the document,
    // keeps everything else of the editor and lets "Cofnij" bring the text
    // back. The one paragraph left loses its formats, so that new text takes
    // the editor's font.
    QTextCursor cursor(owner_.Document());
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
        document = readDocumentFile(QString::fromStdU16String(file_name));
    } catch (const FileError &error) {
        throwFileException(error);
    }
    owner_.ReplaceDocument(std::move(document));
    owner_.SetTextLimit(TRichEdit::DefaultTextLimit);
}

void TRichEditStrings::SaveToFile(const String &file_name)
{
    try {
        writeDocumentFile(*owner_.Document(), QString::fromStdU16String(file_name));
    } catch (const FileError &error) {
        throwFileException(error);
    }
}
