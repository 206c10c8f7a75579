// Documents in files: reading any file into a new document and saving a
// document as RTF.
#pragma once

#include <QString>

#include <cstddef>
#include <memory>

class QTextDocument;

// Reads the file into a new document, with undo on and an empty history and
// no layout yet. Bytes that are RTF (they start with "{\rtf", after an
// optional byte-order mark and blanks) are read as RTF, whatever the name;
// any other bytes as plain text (see plain_text_reader.h).
// Throws FileError: Open when the file cannot be opened or read (missing, a
// folder, no permission, an I/O error), Load when there is no memory for it.
std::unique_ptr<QTextDocument> readDocumentFile(const QString &file_name);

// Bytes of a file that openDocumentFile() takes into the document at a time:
// a few milliseconds of Qt's work.
inline constexpr std::size_t kLoadPartBytes = std::size_t(1) << 16;

// The same, but the document holds only the first part of the text when it
// is returned, and takes the rest from the event loop (document_loader.h):
// all of the file has been read by then, so every error but a lack of
// memory on the way has been thrown. The file goes in parts of `part_bytes`
// of plain text or RTF; the first part of RTF reads on until the document
// holds as many characters, so that the first screen is full however long
// the file's tables before its text. Tests take smaller parts.
std::unique_ptr<QTextDocument> openDocumentFile(const QString &file_name, std::size_t part_bytes = kLoadPartBytes);

// Writes `document` to the file as RTF, replacing the file only once the new
// content is complete (see safe_file_writer.h for how, and for the errors).
// A document still loading takes the rest of its text first (FileError Load
// when memory runs out on the way; nothing is written then). A document
// whose loading ran out of memory, then or earlier, holds nothing of its
// file and is never written over that file (FileError Load): the file would
// be lost for a document that only failed to show it. Also throws FileError
// Save when there is no memory for the RTF.
void writeDocumentFile(QTextDocument &document, const QString &file_name);
