#include "vcl/rich_text_clipboard.h"

#include "rtf/reader.h"
#include "rtf/writer.h"
#include "vcl/document_builder.h"
#include "vcl/document_exporter.h"

#include <QFont>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <utility>
#include <vector>

namespace rich_text_clipboard {

namespace {

// What a document shows and saves unformatted text with: its default font
// and the defaults it keeps beside it as dynamic properties.
struct Defaults {
    explicit Defaults(const QTextDocument &document) : font(document.defaultFont())
    {
        for (const QByteArray &name : document.dynamicPropertyNames())
            properties.emplace_back(name, document.property(name.constData()));
    }

    // A new empty document with these defaults and no undo history.
    std::unique_ptr<QTextDocument> newDocument() const
    {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        document->setDefaultFont(font);
        for (const auto &[name, value] : properties)
            document->setProperty(name.constData(), value);
        return document;
    }

    QFont font;
    std::vector<std::pair<QByteArray, QVariant>> properties;
};

// Copied text, converted to a format only when someone asks for it, since
// converting a large selection to HTML or RTF takes long and most pastes
// want only one format.
class SelectionData : public QMimeData {
public:
    SelectionData(QTextDocumentFragment selection, Defaults defaults)
        : selection_(std::move(selection)), defaults_(std::move(defaults))
    {
    }

    QStringList formats() const override
    {
        return {QStringLiteral("text/plain"), QStringLiteral("text/html"), kRtfType};
    }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == u"text/plain")
            return selection_.toPlainText();
        if (type == u"text/html")
            return selection_.toHtml();
        if (type == kRtfType)
            return rtf();
        return {};
    }

private:
    QByteArray rtf() const
    {
        std::unique_ptr<QTextDocument> copy = defaults_.newDocument();
        QTextCursor(copy.get()).insertFragment(selection_);
        rtf::Writer writer;
        exportDocument(*copy, writer);
        const std::string bytes = writer.takeResult();
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }

    QTextDocumentFragment selection_;
    Defaults defaults_;
};

} // namespace

QMimeData *fromSelection(const QTextDocumentFragment &selection, const QTextDocument &document)
{
    return new SelectionData(selection, Defaults(document));
}

std::unique_ptr<QTextDocument> readRtf(const QMimeData &source, const QTextDocument &document)
{
    if (!source.hasFormat(kRtfType))
        return nullptr;
    const QByteArray bytes = source.data(kRtfType);
    std::unique_ptr<QTextDocument> result = Defaults(document).newDocument();
    {
        DocumentBuilder builder(*result);
        if (rtf::read(std::string_view(bytes.constData(), size_t(bytes.size())), builder) == rtf::ReadStatus::NotRtf)
            return nullptr;
    }
    return result;
}

} // namespace rich_text_clipboard
