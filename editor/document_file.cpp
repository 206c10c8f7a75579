#include "editor/document_file.h"

#include "editor/available_memory.h"
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "editor/document_loader.h"
#include "editor/file_error.h"
#include "editor/plain_text_reader.h"
#include "editor/read_once_bytes.h"
#include "editor/safe_file_writer.h"
#include "rtf/incremental_reader.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QFile>
#include <QTextDocument>
#include <QVariant>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes asked of the system at a time, at the least.
constexpr std::size_t kReadChunk = 1 << 20;

// Memory that reading takes per byte of a file, at the least: the bytes
// themselves (the file is read whole before the document takes its text)
// and two for each character of the text.
constexpr std::uint64_t kMemoryPerByte = 3;

// The error for a file that is not a regular file or a folder: a pipe, a
// device or a socket, which could block the reading or never end.
int kindError(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : EOPNOTSUPP;
}

// The property of a document opened from a file that tells which file it
// was.
constexpr char kSourceFileProperty[] = "sourceFile";

// A file's device and inode, which all its names share.
QVariant identityOf(const struct stat &status) { return QVariantList{quint64(status.st_dev), quint64(status.st_ino)}; }

// Whether `file_name` names the file that `document` was opened from.
bool isSourceOf(const QTextDocument &document, const QString &file_name)
{
    struct stat status;
    const QVariant source = document.property(kSourceFileProperty);
    return source.isValid() && ::stat(QFile::encodeName(file_name).constData(), &status) == 0
           && source == identityOf(status);
}

// An open regular file that closes itself.
class InputFile {
public:
    // Throws FileError Open when the file cannot be opened, is not a
    // regular file, or is too large for the memory left (EFBIG), before any
    // byte is read. A pipe, a device or a socket is never even opened; the
    // opening does not wait, should one take its place in the meantime.
    explicit InputFile(const QString &file_name) : name_(file_name)
    {
        const QByteArray path = QFile::encodeName(file_name);
        struct stat status;
        if (::stat(path.constData(), &status) != 0)
            throw FileError(FileError::Operation::Open, name_, errno);
        if (const int error = kindError(status))
            throw FileError(FileError::Operation::Open, name_, error);
        fd_ = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            throw FileError(FileError::Operation::Open, name_, errno);
        int error = ::fstat(fd_, &status) != 0 ? errno : kindError(status);
        if (error == 0 && std::uint64_t(status.st_size) > availableMemory() / kMemoryPerByte)
            error = EFBIG;
        if (error != 0) {
            // The destructor does not run for an object never constructed.
            ::close(fd_);
            throw FileError(FileError::Operation::Open, name_, error);
        }
        size_ = std::size_t(status.st_size);
        identity_ = identityOf(status);
    }
    ~InputFile() { ::close(fd_); }
    // What tells the file apart from every other, whatever its name.
    const QVariant &identity() const { return identity_; }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // All of the file's bytes. The room for one byte more than the file's
    // size lets the read that finds the end stay within the buffer: asking
    // for more there would copy the whole file into a buffer twice as large.
    std::string readAll()
    {
        std::string data;
        data.reserve(size_ + 1);
        while (readInto(data, data.capacity() > data.size() ? data.capacity() - data.size() : kReadChunk))
            ;
        return data;
    }

private:
    // Appends up to `count` bytes to `buffer`; false at the end of the file.
    // A read error throws, so that no file is ever taken in part.
    bool readInto(std::string &buffer, std::size_t count)
    {
        const std::size_t start = buffer.size();
        buffer.resize(start + count);
        ssize_t got;
        do
            got = ::read(fd_, buffer.data() + start, count);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = errno;
            buffer.resize(start);
            throw FileError(FileError::Operation::Open, name_, error);
        }
        buffer.resize(start + std::size_t(got));
        return got > 0;
    }

    QString name_;
    int fd_ = -1;
    std::size_t size_ = 0;
    QVariant identity_;
};

// Plain text decoded and appended a part at a time.
class PlainTextSource final : public DocumentLoader::Source {
public:
    PlainTextSource(std::string bytes, QTextDocument &document, std::size_t part_bytes)
        : bytes_(std::move(bytes)), part_bytes_(part_bytes), reader_(document, plainTextEncodingOf(bytes_.all()))
    {
    }

    bool appendNext() override
    {
        reader_.feed(bytes_.take(part_bytes_));
        if (!bytes_.atEnd())
            return true;
        reader_.finish();
        bytes_ = ReadOnceBytes(std::string());
        return false;
    }

private:
    ReadOnceBytes bytes_; // what is fed to the reader gives its memory back
    std::size_t part_bytes_;
    PlainTextReader reader_;
};

// RTF read and appended a part at a time. Each part is one edit block of
// the document, closed before the event loop goes on, so that the views
// show the text as it comes.
class RtfSource final : public DocumentLoader::Source {
public:
    RtfSource(std::string bytes, QTextDocument &document, std::size_t part_bytes)
        : bytes_(std::move(bytes)), document_(document), part_bytes_(part_bytes), builder_(document),
          reader_(bytes_.all(), builder_)
    {
    }

    bool appendNext() override
    {
        builder_.resume();
        bool more;
        do
            more = reader_.readOn(part_bytes_);
        while (more && first_ && std::size_t(document_.characterCount()) < part_bytes_);
        first_ = false;
        builder_.pause();
        bytes_.giveBack(reader_.position());
        return more;
    }

private:
    ReadOnceBytes bytes_; // what the reader has gone past gives its memory back
    QTextDocument &document_;
    std::size_t part_bytes_;
    bool first_ = true; // the first part is still to come
    DocumentBuilder builder_;
    rtf::IncrementalReader reader_; // reads bytes_ into builder_
};

std::unique_ptr<DocumentLoader::Source> sourceOf(std::string bytes, QTextDocument &document, std::size_t part_bytes)
{
    if (rtf::looksLikeRtf(bytes))
        return std::make_unique<RtfSource>(std::move(bytes), document, part_bytes);
    return std::make_unique<PlainTextSource>(std::move(bytes), document, part_bytes);
}

} // namespace

std::unique_ptr<QTextDocument> openDocumentFile(const QString &file_name, std::size_t part_bytes)
{
    try {
        // Undo is off for what the source builds; the loader turns it on
        // once all is in.
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        InputFile input(file_name);
        document->setProperty(kSourceFileProperty, input.identity());
        std::string bytes = input.readAll();
        DocumentLoader::start(*document, sourceOf(std::move(bytes), *document, part_bytes));
        return document;
    } catch (const std::bad_alloc &) {
        throw FileError(FileError::Operation::Load, file_name, ENOMEM);
    }
}

std::unique_ptr<QTextDocument> readDocumentFile(const QString &file_name)
{
    std::unique_ptr<QTextDocument> document = openDocumentFile(file_name);
    try {
        DocumentLoader::finish(*document);
    } catch (const std::bad_alloc &) {
        throw FileError(FileError::Operation::Load, file_name, ENOMEM);
    }
    return document;
}

void writeDocumentFile(QTextDocument &document, const QString &file_name)
{
    try {
        DocumentLoader::finish(document);
    } catch (const std::bad_alloc &) {
        throw FileError(FileError::Operation::Load, file_name, ENOMEM);
    }
    if (DocumentLoader::failed(document) && isSourceOf(document, file_name))
        throw FileError(FileError::Operation::Load, file_name, ENOMEM);
    // The RTF is written from the writer's own array: a copy would hold a
    // long document's RTF twice.
    rtf::Writer writer;
    try {
        exportDocument(document, writer);
    } catch (const std::bad_alloc &) {
        throw FileError(FileError::Operation::Save, file_name, ENOMEM);
    }
    writeFileSafely(file_name, writer.result());
}
