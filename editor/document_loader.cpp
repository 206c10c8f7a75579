#include "editor/document_loader.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <new>
#include <utility>

namespace {

// The time one slice takes from the event loop: input and painting are
// handled between slices.
constexpr int kSliceMilliseconds = 12;

// The document's property that says its loading failed.
constexpr char kFailedProperty[] = "documentLoaderFailed";

} // namespace

DocumentLoader::DocumentLoader(QTextDocument &document, std::unique_ptr<Source> source)
    : QObject(&document), document_(document), source_(std::move(source)), timer_(new QTimer(this))
{
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &DocumentLoader::appendSlice);
}

void DocumentLoader::start(QTextDocument &document, std::unique_ptr<Source> source)
{
    std::unique_ptr<DocumentLoader> loader(new DocumentLoader(document, std::move(source)));
    if (loader->append(0)) {
        document.setUndoRedoEnabled(true);
        return;
    }
    loader->timer_->start();
    loader.release(); // the document owns it
}

void DocumentLoader::finish(QTextDocument &document)
{
    if (DocumentLoader *loader = of(document)) {
        loader->append(-1);
        loader->end();
    }
}

bool DocumentLoader::isLoading(const QTextDocument &document) { return of(document) != nullptr; }

bool DocumentLoader::failed(const QTextDocument &document) { return document.property(kFailedProperty).toBool(); }

LoadEditJournal *DocumentLoader::journal(const QTextDocument &document)
{
    DocumentLoader *loader = of(document);
    return loader ? &loader->journal_ : nullptr;
}

void DocumentLoader::whenLoaded(const QTextDocument &document, QObject *receiver, std::function<void()> then)
{
    if (DocumentLoader *loader = of(document))
        connect(loader, &DocumentLoader::loaded, receiver, std::move(then), Qt::SingleShotConnection);
}

DocumentLoader *DocumentLoader::of(const QTextDocument &document)
{
    auto *loader = document.findChild<DocumentLoader *>(QString(), Qt::FindDirectChildrenOnly);
    return loader && loader->source_ ? loader : nullptr;
}

bool DocumentLoader::append(int milliseconds)
{
    const bool modified = document_.isModified();
    // Whoever turned undo on meanwhile recorded nothing that the journal
    // does not hold.
    if (document_.isUndoRedoEnabled())
        document_.setUndoRedoEnabled(false);
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // One edit block for the slice: the layout, the view and the editor hear
    // of what it appended once, not after each part of it.
    QTextCursor slice(&document_);
    slice.beginEditBlock();
    try {
        do
            more = source_->appendNext();
        while (more && (milliseconds < 0 || clock.elapsed() < milliseconds));
        slice.endEditBlock();
    } catch (const std::bad_alloc &) {
        // What is left unread goes first, to make room for emptying. The
        // layout hears of the empty document alone.
        source_.reset();
        QTextCursor all(&document_);
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        slice.endEditBlock();
        journal_.clear();
        document_.setModified(modified);
        document_.setProperty(kFailedProperty, true);
        end();
        throw;
    }
    document_.setModified(modified);
    return !more;
}

void DocumentLoader::appendSlice()
{
    if (append(kSliceMilliseconds))
        end();
}

void DocumentLoader::end()
{
    timer_->stop();
    source_.reset();
    if (!journal_.isEmpty())
        emit replayingEdits();
    journal_.replay(document_, true);
    emit loaded();
    deleteLater();
}
