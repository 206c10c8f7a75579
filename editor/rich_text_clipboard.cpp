#include "editor/rich_text_clipboard.h"

#include "editor/document_builder.h"
#include "editor/document_snapshot.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QFont>
#include <QMimeData>
#include <QTextDocument>

#include <utility>
#include <vector>

namespace rich_text_clipboard {

namespace {

// What a document shows unformatted text with: its default font and the
// defaults it keeps beside it as dynamic properties.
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

// Copied text with its formats, independent of the editor; each format is
// made from it only when a paste asks for it, since converting a large
// selection takes a while and most pastes want only one format.
class CopiedText : public QMimeData {
public:
    explicit CopiedText(DocumentSnapshot copy) : copy_(std::move(copy)) { }

    QStringList formats() const override { return {QStringLiteral("text/plain"), kRtfType}; }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == u"text/plain")
            return copy_.plainText();
        if (type == kRtfType) {
            rtf::Writer writer;
            // Two bytes a unit covers Polish text, a third of it as \'hh;
            // what is reserved and not written is never touched.
            writer.reserve(2 * std::size_t(copy_.size()) + 4096);
            copy_.replay(writer);
            const std::string_view bytes = writer.result();
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        }
        return {};
    }

private:
    DocumentSnapshot copy_;
};

} // namespace

QMimeData *fromRange(const QTextDocument &document, int start, int end)
{
    return new CopiedText(DocumentSnapshot(document, start, end));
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
