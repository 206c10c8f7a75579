// What is not a document file, or cannot become one: Open and Save on a pipe,
// a device or a socket fail at once and change nothing; a file larger than
// the memory left is refused before it is read; a save killed on the way
// leaves the old file and nothing else.
#include "child_process.h"
#include "editor/document_file.h"
#include "editor/safe_file_writer.h"
#include "file_failure.h"
#include "tests/support/files.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

const QByteArray kOldBytes = "{\\rtf1 the old content, which must survive}";

} // namespace

class TestFileKinds : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesNothing();
    void notAFile_data();
    void notAFile();
    void fileLargerThanMemory();
};

void TestFileKinds::killedSaveLeavesNothing()
{
    // A save killed while it writes: the old file stays whole and no file of
    // the save's own outlives it. The child saves enough to be caught
    // writing, and is killed as soon as its new file has bytes.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"doc.rtf"_qs);
    QVERIFY(writeBytes(file, kOldBytes));
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string data(std::size_t(256) << 20, 'n');
        writeFileSafely(file, data);
        ::_exit(0);
    }
    const QByteArray folder = QFile::encodeName(dir.path());
    bool caught = false;
    for (int round = 0; round < 200000 && !caught; ++round) {
        QDir fds(QStringLiteral("/proc/%1/fd").arg(child));
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
            const QString link = QFile::symLinkTarget(fds.filePath(fd));
            struct stat status;
            if (link.startsWith(dir.path()) && link != file
                && ::stat(QFile::encodeName(fds.filePath(fd)).constData(), &status) == 0 && status.st_size > 0) {
                ::kill(child, SIGKILL);
                caught = true;
                break;
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY2(caught, "the save ended before it could be caught writing");
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(fileBytes(file), kOldBytes);
    QCOMPARE(entries(dir.path()), QStringList{u"doc.rtf"_qs});
}

void TestFileKinds::notAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("save");
    for (const char *kind : {"pipe", "/dev/zero", "socket"}) {
        QTest::addRow("open a %s", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("save onto a %s", kind) << QString::fromLatin1(kind) << true;
    }
}

void TestFileKinds::notAFile()
{
    // Neither Open nor Save may wait on a pipe without a writer or reader,
    // read a device without end, or replace either: each fails at once.
    QFETCH(QString, kind);
    QFETCH(bool, save);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(u"thing"_qs);
    const QByteArray name = QFile::encodeName(path);
    int socket_fd = -1;
    if (kind == u"pipe"_qs) {
        QVERIFY(::mkfifo(name.constData(), 0666) == 0);
    } else if (kind == u"socket"_qs) {
        socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        QVERIFY(::bind(socket_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    } else {
        path = kind;
    }
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
    // In a child with an alarm, so that a save or open that waits fails the
    // case instead of hanging the test.
    const QString failure = inChild([&] {
        ::alarm(10);
        return fileFailure([&] {
            if (save)
                writeFileSafely(path, "{\\rtf1 x}");
            else
                readDocumentFile(path);
        });
    });
    if (socket_fd >= 0)
        ::close(socket_fd);
    QCOMPARE(failure, (save ? u"Create "_qs : u"Open "_qs) + path + u": Operation not supported"_qs);
    struct stat after;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind != u"/dev/zero"_qs)
        QCOMPARE(entries(dir.path()), QStringList{u"thing"_qs});
}

void TestFileKinds::fileLargerThanMemory()
{
    // A sparse file claims far more bytes than any machine has: the open
    // fails before reading any of them.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"huge.txt"_qs);
    QFile huge(file);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    if (!huge.resize(qint64(1) << 42))
        QSKIP("this file system takes no 4 TiB sparse file");
    huge.close();
    QCOMPARE(fileFailure([&] { readDocumentFile(file); }), u"Open "_qs + file + u": File too large"_qs);
}

QTEST_GUILESS_MAIN(TestFileKinds)
#include "test_file_kinds.moc"
