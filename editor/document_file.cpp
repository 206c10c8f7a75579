#include "editor/document_file.h"

#include "editor/available_memory.h"
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "editor/file_error.h"
#include "editor/plain_text_reader.h"
#include "editor/safe_file_writer.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QFile>
#include <QTextDocument>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read from the file at a time for plain text, which is decoded as it
// comes so that the file's bytes are never all in memory beside the text.
constexpr std::size_t kReadChunk = 1 << 20;

// Memory that reading takes per byte of a file, at the least: the bytes
// themselves (RTF is parsed whole) and two for each character of the text.
constexpr std::uint64_t kMemoryPerByte = 3;

// The error for a file that is not a regular file or a folder: a pipe, a
// device or a socket, which could block the reading or never end.
int kindError(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : EOPNOTSUPP;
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
    }
    ~InputFile() { ::close(fd_); }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // The size the file had when opened.
    std::size_t size() const { return size_; }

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

private:
    QString name_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

void readPlainTextFile(InputFile &file, std::string first_chunk, QTextDocument &document)
{
    PlainTextReader reader(document);
    std::string chunk = std::move(first_chunk);
    do {
        reader.feed(chunk);
        chunk.clear();
    } while (file.readInto(chunk, kReadChunk));
    reader.finish();
}

void readInto(const QString &file_name, QTextDocument &document)
{
    InputFile file(file_name);
    std::string data;
    file.readInto(data, kReadChunk);
    if (!rtf::looksLikeRtf(data))
        return readPlainTextFile(file, std::move(data), document);
    data.reserve(file.size() + 1);
    while (file.readInto(data, std::max(kReadChunk, data.capacity() - data.size())))
        ;
    DocumentBuilder builder(document);
    rtf::read(data, builder);
}

} // namespace

std::unique_ptr<QTextDocument> readDocumentFile(const QString &file_name)
{
    try {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        readInto(file_name, *document);
        document->setUndoRedoEnabled(true);
        return document;
    } catch (const std::bad_alloc &) {
        throw FileError(FileError::Operation::Load, file_name, ENOMEM);
    }
}

void writeDocumentFile(const QTextDocument &document, const QString &file_name)
{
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
