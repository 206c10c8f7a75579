// The editor's content on the clipboard: what a copy offers (RTF beside
// plain text and HTML) and what a paste reads (RTF first).
#pragma once

#include <QString>

#include <memory>

class QMimeData;
class QTextDocument;
class QTextDocumentFragment;

namespace rich_text_clipboard {

// The MIME type of RTF, as word processors on the desktop offer and read it.
inline const QString kRtfType = QStringLiteral("text/rtf");

// The clipboard data for `selection`, taken from `document` (whose default
// font, colour and character set the RTF names for unformatted text): RTF,
// HTML and plain text with "\n" line ends, each made when first asked for.
// The caller owns the result.
QMimeData *fromSelection(const QTextDocumentFragment &selection, const QTextDocument &document);

// The RTF of `source` read into a new document, with the defaults of
// `document`; null when `source` holds no RTF, or data that is not RTF
// under that name.
std::unique_ptr<QTextDocument> readRtf(const QMimeData &source, const QTextDocument &document);

} // namespace rich_text_clipboard
