// Reading files into documents and saving documents, with every failure, and neither the editor's document nor the old
// file lost.
#include "editor/document_builder.h"
#include "editor/document_exporter.h"
#include "editor/document_file.h"
#include "file_failure.h"
#include "rtf/document.h"
#include "tests/support/files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The space after a control word such as \fs20 or \b only ends that word and is not text, so this
// reads as "plain bold end" and "second", with \par between them. The inner group keeps the bold
// to one word, which opens() relies on.
const QByteArray kSmallRtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                             "\\f0\\fs20 plain {\\b bold} end\\par second}";

// Replays an rtf::Document into a DocumentBuilder, so no file is involved. It mixes what a save
// could lose: Polish letters, a tab, bold, a second font with colour, and a centred paragraph.
std::unique_ptr<QTextDocument> formattedDocument()
{
    rtf::CharFormat plain;
    plain.font_name = "Arial";
    plain.size_half_points = 20;
    rtf::CharFormat bold = plain;
    bold.bold = true;
    rtf::CharFormat coloured = plain;
    coloured.font_name = "Courier New";
    coloured.italic = true;
    coloured.underline = true;
    coloured.color = rtf::Color::rgb(0, 128, 0);
    rtf::ParaFormat centred;
    centred.alignment = rtf::Alignment::Center;
    rtf::Document source;
    source.text(u"Zażółć ", plain);
    source.text(u"gęślą", bold);
    source.tab(plain);
    source.text(u"jaźń", coloured);
    source.endParagraph(centred);
    source.text(u"drugi", plain);
    source.endDocument({});

    auto document = std::make_unique<QTextDocument>();
    DocumentBuilder builder(*document);
    source.replay(builder);
    return document;
}

rtf::Document contentOf(const QTextDocument &document)
{
    rtf::Document result;
    exportDocument(document, result);
    return result;
}

// Two documents are the same here when their exports have equal paragraphs. What exportDocument()
// leaves out of both does not count, so a test that depends on such a property has to ask the
// QTextDocument itself.
bool sameContent(const QTextDocument &a, const QTextDocument &b)
{
    return contentOf(a).paragraphs() == contentOf(b).paragraphs();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test, and around each row of a data-driven
// one, so every run has a temporary folder of its own and can compare its complete listing.
class TestDocumentFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void binaryFileOpensAsText();
    void openFailures_data();
    void openFailures();
    void unreadableFile();

    void roundTripThroughFile();
    void savesRtfUnderAnyName_data();
    void savesRtfUnderAnyName();
    void longPath();
    void replacesKeepingPermissionBits();
    void writesThroughSymbolicLink();
    void saveFailures_data();
    void saveFailures();
    void unwritableFolderWithoutTheFile();
    void writesInPlaceWhenTheFolderTakesNoNewFile();
    void writeFailureKeepsOldFile();
    void fullDiskKeepsOldFile();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString &name) const { return dir_->filePath(name); }
};

void TestDocumentFile::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestDocumentFile::cleanup()
{
    // Undo what a failed test may have left, so that the folder can go.
    setImmutable(dir_->path(), false);
    for (const QString &name : entries(dir_->path()))
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Removing entries needs write permission on the folder, which the tests of a closed folder
    // take away, so this has to come before reset(), where QTemporaryDir deletes the folder.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir_.reset();
}

void TestDocumentFile::opens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("second_word_bold");

    QTest::newRow("RTF under .txt") << "doc.txt" << kSmallRtf << "plain bold end\nsecond" << true;
    QTest::newRow("RTF without extension") << "doc" << kSmallRtf << "plain bold end\nsecond" << true;
    QTest::newRow("RTF after blanks and a byte-order mark")
        << "doc.rtf" << QByteArray("\xEF\xBB\xBF \r\n" + kSmallRtf) << "plain bold end\nsecond" << true;
    QTest::newRow("plain text under .rtf")
        << "doc.rtf" << QByteArray("plain bold\r\nend") << "plain bold\nend" << false;
    QTest::newRow("damaged RTF is read as far as it goes")
        << "doc.rtf" << QByteArray("{\\rtf1 plain {\\b bold") << "plain bold" << true;
    QTest::newRow("not quite RTF shows its control words")
        << "doc.rtf" << QByteArray("{\\rtx1 plain {\\b bold}}") << "{\\rtx1 plain {\\b bold}}" << false;
    QTest::newRow("empty file") << "empty.txt" << QByteArray() << "" << false;
    QTest::newRow("only line breaks") << "breaks.txt" << QByteArray("\r\n\n\r") << "\n\n\n" << false;
    QTest::newRow("lone CR at the end") << "cr.txt" << QByteArray("end\r") << "end\n" << false;
}

void TestDocumentFile::opens()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, second_word_bold);
    QVERIFY(writeBytes(path(name), bytes));
    const std::unique_ptr<QTextDocument> document = readDocumentFile(path(name));
    QCOMPARE(document->toPlainText(), text);
    if (!text.isEmpty()) {
        const int bold_at = int(text.indexOf(u"bold"));
        QTextCursor cursor(document.get());
        // charFormat() gives the format of the character before the cursor, hence the + 1: in
        // "plain bold end" the word is at 6, and position 7 asks about its "b". Without the word,
        // indexOf() gives -1, qMax() makes it 0 and the first character is asked.
        cursor.setPosition(qMax(bold_at, 0) + 1);
        QCOMPARE(cursor.charFormat().fontWeight() >= QFont::Bold, second_word_bold);
    }
    QVERIFY(document->isUndoRedoEnabled());
    QCOMPARE(document->availableUndoSteps(), 0);
}

void TestDocumentFile::binaryFileOpensAsText()
{
    QByteArray bytes;
    // In each round 10 and 13 stand apart and no CR comes right before an LF, so a round has two
    // breaks and 254 other bytes.
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    QVERIFY(writeBytes(path(u"program"_qs), bytes));
    const std::unique_ptr<QTextDocument> document = readDocumentFile(path(u"program"_qs));
    // LF, CR and each CR LF pair break paragraphs; every other byte is one
    // character: none is lost.
    QCOMPARE(document->blockCount(), 1 + 4 * 2);
    // characterCount() also counts one separator for each block, the last included: 1025 less the
    // 9 blocks is 1016.
    QCOMPARE(document->characterCount() - document->blockCount(), 4 * 254);
}

void TestDocumentFile::openFailures_data()
{
    // The reasons are strerror() texts, which fileFailure() puts after the path; they are the
    // English ones for ENOENT, EISDIR and ENOTDIR.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.rtf"
                                  << "No such file or directory";
    QTest::newRow("missing folder") << "nowhere/doc.rtf"
                                    << "No such file or directory";
    // Linux opens a folder for reading without complaint and only the read fails with EISDIR, yet
    // the failure is expected as "Open", not "Load".
    QTest::newRow("a folder") << "folder"
                              << "Is a directory";
    QTest::newRow("below a file") << "file.txt/doc.rtf"
                                  << "Not a directory";
}

void TestDocumentFile::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(dir_->path()).mkdir(u"folder"_qs));
    QVERIFY(writeBytes(path(u"file.txt"_qs), "x"));
    QCOMPARE(fileFailure([&] { readDocumentFile(path(name)); }), u"Open "_qs + path(name) + u": "_qs + reason);
}

void TestDocumentFile::unreadableFile()
{
    if (isSuperuser())
        QSKIP("the superuser reads every file, so a file without read permission cannot fail here");
    QVERIFY(writeBytes(path(u"secret.txt"_qs), "secret"));
    QVERIFY(QFile::setPermissions(path(u"secret.txt"_qs), QFile::WriteOwner));
    QCOMPARE(fileFailure([&] { readDocumentFile(path(u"secret.txt"_qs)); }),
             u"Open "_qs + path(u"secret.txt"_qs) + u": Permission denied"_qs);
}

void TestDocumentFile::roundTripThroughFile()
{
    const std::unique_ptr<QTextDocument> original = formattedDocument();
    writeDocumentFile(*original, path(u"doc.rtf"_qs));
    const std::unique_ptr<QTextDocument> back = readDocumentFile(path(u"doc.rtf"_qs));
    QCOMPARE(back->toPlainText(), original->toPlainText());
    QVERIFY(sameContent(*back, *original));
    // Asked of the Qt document directly: had the exporter dropped the alignment, both sides of
    // sameContent() would lack it and still be equal.
    QCOMPARE(back->begin().blockFormat().alignment(), Qt::AlignHCenter);
}

void TestDocumentFile::savesRtfUnderAnyName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow(".txt") << "notes.txt";
    QTest::newRow("no extension") << "notes";
    QTest::newRow("spaces and Polish letters") << "zażółć gęślą.doc";
}

void TestDocumentFile::savesRtfUnderAnyName()
{
    QFETCH(QString, name);
    writeDocumentFile(*formattedDocument(), path(name));
    QCOMPARE(entries(dir_->path()), QStringList{name});
    const QByteArray bytes = fileBytes(path(name));
    QVERIFY2(bytes.startsWith("{\\rtf1"), bytes.left(40).constData());
    // The closing brace of the outermost group shows that the RTF was written to its end, not only
    // begun.
    QVERIFY(bytes.endsWith("}\r\n"));
}

void TestDocumentFile::longPath()
{
    // Far beyond the 260 characters that some systems allow a path.
    const QString folder = path(QString(120, u'a') + u'/' + QString(120, u'b') + u'/' + QString(120, u'c'));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + u"/dokument.rtf"_qs;
    // Three parts of 120, three slashes and the 13 characters of "/dokument.rtf" make 376, so the
    // temporary folder's path has to bring at least 25 more.
    QVERIFY(file.size() > 400);
    const std::unique_ptr<QTextDocument> original = formattedDocument();
    writeDocumentFile(*original, file);
    QVERIFY(sameContent(*readDocumentFile(file), *original));
}

void TestDocumentFile::replacesKeepingPermissionBits()
{
    const QString file = path(u"doc.rtf"_qs);
    QVERIFY(writeBytes(file, "old content"));
    // Set by chmod() because the umask could cut a mode given at creation. 0640 differs from 0644
    // and 0600, the usual modes of a new and of a temporary file, so a replacement with its own
    // mode would show.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    writeDocumentFile(*formattedDocument(), file);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, 0640u);
    QVERIFY(fileBytes(file).startsWith("{\\rtf1"));
    QCOMPARE(entries(dir_->path()), QStringList{u"doc.rtf"_qs});
}

void TestDocumentFile::writesThroughSymbolicLink()
{
    QVERIFY(QDir(dir_->path()).mkdir(u"real"_qs));
    const QString target = path(u"real/doc.rtf"_qs);
    QVERIFY(writeBytes(target, "old content"));
    // A relative target is resolved from the link's own folder, not from the current directory of
    // the process.
    QVERIFY(::symlink("real/doc.rtf", QFile::encodeName(path(u"link.rtf"_qs)).constData()) == 0);
    writeDocumentFile(*formattedDocument(), path(u"link.rtf"_qs));
    // Renaming a new file onto the link would have put a plain file in its place and left the
    // target old.
    QVERIFY(QFileInfo(path(u"link.rtf"_qs)).isSymLink());
    QVERIFY(fileBytes(target).startsWith("{\\rtf1"));
    QCOMPARE(entries(path(u"real"_qs)), QStringList{u"doc.rtf"_qs});
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(entries(dir_->path()), (QStringList{u"link.rtf"_qs, u"real"_qs}));
}

void TestDocumentFile::saveFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The folder is writable, so a new file could take this one's place; the save must refuse all
    // the same and leave the read-only file as it was.
    QTest::newRow("read-only file") << "readonly.rtf"
                                    << "Permission denied";
    QTest::newRow("missing folder") << "nowhere/doc.rtf"
                                    << "No such file or directory";
    QTest::newRow("a folder's name") << "folder"
                                     << "Is a directory";
    QTest::newRow("below a file") << "readonly.rtf/doc.rtf"
                                  << "Not a directory";
}

void TestDocumentFile::saveFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(dir_->path()).mkdir(u"folder"_qs));
    QVERIFY(writeBytes(path(u"readonly.rtf"_qs), "old content"));
    QVERIFY(QFile::setPermissions(path(u"readonly.rtf"_qs), QFile::ReadOwner | QFile::ReadGroup));
    const QStringList before = entries(dir_->path());
    QCOMPARE(fileFailure([&] { writeDocumentFile(*formattedDocument(), path(name)); }),
             u"Create "_qs + path(name) + u": "_qs + reason);
    QCOMPARE(fileBytes(path(u"readonly.rtf"_qs)), QByteArray("old content"));
    QCOMPARE(entries(dir_->path()), before);
}

void TestDocumentFile::unwritableFolderWithoutTheFile()
{
    if (isSuperuser())
        QSKIP("the superuser writes into every folder, so a closed folder cannot fail here");
    QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(fileFailure([&] { writeDocumentFile(*formattedDocument(), path(u"new.rtf"_qs)); }),
             u"Create "_qs + path(u"new.rtf"_qs) + u": Permission denied"_qs);
    QCOMPARE(entries(dir_->path()), QStringList());
}

void TestDocumentFile::writesInPlaceWhenTheFolderTakesNoNewFile()
{
    const QString file = path(u"doc.rtf"_qs);
    QVERIFY(writeBytes(file, "old content"));
    // A folder that takes no new entries but whose file stays writable: by
    // its permission for a user, by the immutable flag for the superuser.
    const bool closed = isSuperuser() ? setImmutable(dir_->path(), true)
                                      : QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!closed)
        QSKIP("this file system cannot close a folder to the superuser (no immutable flag)");
    // No new file can be made beside the old one, so this can succeed only by writing into the
    // existing file. The folder stays closed until cleanup() lifts the flag or the permission.
    writeDocumentFile(*formattedDocument(), file);
    QVERIFY(fileBytes(file).startsWith("{\\rtf1"));
    QCOMPARE(entries(dir_->path()), QStringList{u"doc.rtf"_qs});
}

void TestDocumentFile::writeFailureKeepsOldFile()
{
    // A limit on the size of files that this process writes makes the write
    // fail half-way, as a full disk does, on any file system.
    const QString file = path(u"doc.rtf"_qs);
    QVERIFY(writeBytes(file, "old content"));
    // By default SIGXFSZ ends the process; ignored, it lets write() fail with EFBIG, the "File too
    // large" expected below.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old_limit;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    // Only the soft limit goes down, because an ordinary process could not raise a lowered hard
    // limit again. The RTF has to be longer than these 64 bytes.
    small.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept in a variable rather than compared here: a failing QCOMPARE returns at once and would
    // leave the limit and the ignored signal to the tests that follow.
    const QString failure = fileFailure([&] { writeDocumentFile(*formattedDocument(), file); });
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    // "Save" and not "Create": the failure is expected from writing the content, not from making
    // the file.
    QCOMPARE(failure, u"Save "_qs + file + u": File too large"_qs);
    QCOMPARE(fileBytes(file), QByteArray("old content"));
    QCOMPARE(entries(dir_->path()), QStringList{u"doc.rtf"_qs});
}

void TestDocumentFile::fullDiskKeepsOldFile()
{
    const QString disk = path(u"disk"_qs);
    QVERIFY(QDir(dir_->path()).mkdir(u"disk"_qs));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no small file system can be mounted here (needs the superuser); the write failure is tested by "
              "writeFailureKeepsOldFile");
    const QString file = disk + u"/doc.rtf"_qs;
    // 40 of the disk's 64 KiB are taken, which leaves at most 24. The new text alone is 64 KiB, so
    // it fits neither beside the old file nor, with its RTF header, in place of it.
    QByteArray old_content(40 * 1024, 'o');
    // Checked only after the unmount, like the other results: a return before it would leave the
    // disk mounted and the temporary folder impossible to remove.
    const bool written = writeBytes(file, old_content);
    // A document larger than the space that is left.
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(QString(64 * 1024, u'x'));
    const QString failure = fileFailure([&] { writeDocumentFile(*document, file); });
    // Read now, because the content of a tmpfs is gone once it is unmounted.
    const QByteArray after = fileBytes(file);
    const QStringList left = entries(disk);
    ::umount(QFile::encodeName(disk).constData());
    QVERIFY(written);
    QCOMPARE(failure, u"Save "_qs + file + u": No space left on device"_qs);
    QVERIFY(after == old_content);
    QCOMPARE(left, QStringList{u"doc.rtf"_qs});
}

QTEST_GUILESS_MAIN(TestDocumentFile)
#include "test_document_file.moc"
