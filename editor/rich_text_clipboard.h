// The editor's content on the clipboard: what a copy offers (RTF beside
// plain text) and what a paste reads (RTF first).
#pragma once

#include <QString>

#include <memory>

class QMimeData;
class QTextDocument;

namespace rich_text_clipboard {

// The MIME type of RTF, as word processors on the desktop offer and read it.
inline const QString kRtfType = QStringLiteral("text/rtf");

// The clipboard data for the text of `document` between document positions
// `start` and `end`: RTF, and plain text with "\n" line ends. The text and
// its formats (with the document's default font, colour and character set
// for unformatted text) are taken at once, in time linear in the range and
// without laying anything out, so that later edits do not change them; the
// RTF and the plain text are made from that copy each time they are asked
// for. The caller owns the result.
QMimeData *fromRange(const QTextDocument &document, int start, int end);

// The RTF of `source` read into a new document, with the defaults of
// `document`; null when `source` holds no RTF, or data that is not RTF
// under that name.
std::unique_ptr<QTextDocument> readRtf(const QMimeData &source, const QTextDocument &document);

} // namespace rich_text_clipboard
