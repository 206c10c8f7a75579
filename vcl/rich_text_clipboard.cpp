#include "vcl/rich_text_clipboard.h"

#include "rtf/reader.h"
#include "rtf/writer.h"
#include "vcl/document_builder.h"
#include "vcl/document_exporter.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace rich_text_clipboard {

namespace {

// A new empty document whose unformatted text shows and saves as in
// `document`: its default font and the defaults it keeps beside it.
std::unique_ptr<QTextDocument> documentLike(const QTextDocument &document)
{
    auto result = std::make_unique<QTextDocument>();
    result->setUndoRedoEnabled(false);
    result->setDefaultFont(document.defaultFont());
    for (const QByteArray &name : document.dynamicPropertyNames())
        result->setProperty(name.constData(), document.property(name.constData()));
    return result;
}

} // namespace

QMimeData *fromSelection(const QTextDocumentFragment &selection, const QTextDocument &document)
{
    auto *data = new QMimeData;
    data->setText(selection.toPlainText());
    data->setHtml(selection.toHtml());
    std::unique_ptr<QTextDocument> copy = documentLike(document);
    QTextCursor(copy.get()).insertFragment(selection);
    rtf::Writer writer;
    exportDocument(*copy, writer);
    const std::string rtf = writer.takeResult();
    data->setData(kRtfType, QByteArray(rtf.data(), qsizetype(rtf.size())));
    return data;
}

std::unique_ptr<QTextDocument> readRtf(const QMimeData &source, const QTextDocument &document)
{
    if (!source.hasFormat(kRtfType))
        return nullptr;
    const QByteArray bytes = source.data(kRtfType);
    std::unique_ptr<QTextDocument> result = documentLike(document);
    {
        DocumentBuilder builder(*result);
        if (rtf::read(std::string_view(bytes.constData(), size_t(bytes.size())), builder) == rtf::ReadStatus::NotRtf)
            return nullptr;
    }
    return result;
}

} // namespace rich_text_clipboard
