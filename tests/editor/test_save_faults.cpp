// Saving under every fault that could lose or change the old file: each case
// arranges a file and its folder, saves over it (as the superuser, or as
// another user in a child process), and then holds the file to its old bytes
// or its new ones, to the metadata it had (owner, group, mode, links,
// extended attributes and access lists), and the folder to the names it had.
#include "child_process.h"
#include "editor/safe_file_writer.h"
#include "file_failure.h"
#include "tests/support/files.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Users that the cases save as or give files to.
constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;
constexpr gid_t kUsersGroup = 100;

const QByteArray kOldBytes = "{\\rtf1 the old content, which must survive}";

// Everything of a file that a save must keep, but its bytes.
struct Metadata {
    ino_t inode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::map<std::string, std::string> attributes;

    friend bool operator==(const Metadata &, const Metadata &) = default;
};

Metadata metadataOf(const QString &path)
{
    Metadata m;
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return m;
    m = {status.st_ino, status.st_uid, status.st_gid, status.st_mode, status.st_nlink, {}};
    char list[4096];
    const ssize_t length = ::listxattr(name.constData(), list, sizeof list);
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(list + at)) + 1) {
        char value[4096];
        const ssize_t size = ::getxattr(name.constData(), list + at, value, sizeof value);
        m.attributes[list + at] = std::string(value, std::size_t(std::max<ssize_t>(size, 0)));
    }
    return m;
}

QString describe(const Metadata &m)
{
    QString text = QStringLiteral("inode %1 owner %2:%3 mode %4 links %5")
                       .arg(m.inode)
                       .arg(m.uid)
                       .arg(m.gid)
                       .arg(m.mode, 0, 8)
                       .arg(m.links);
    for (const auto &[name, value] : m.attributes)
        text += QStringLiteral(" %1(%2 bytes)").arg(QString::fromStdString(name)).arg(value.size());
    return text;
}

// An access list as the kernel stores it in system.posix_acl_*: a version,
// then (tag, permissions, id) entries in the order of their tags.
std::string accessList(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries)
{
    std::string bytes;
    auto put = [&](auto value) { bytes.append(reinterpret_cast<const char *>(&value), sizeof value); };
    put(std::uint32_t(2));
    for (const auto &[tag, permissions, id] : entries) {
        put(tag);
        put(permissions);
        put(id);
    }
    return bytes;
}

constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// Runs `action` in a child process with a limit on the size of the files
// that it writes, and the signal for writing past it left to its default,
// which ends the process: the save must keep it from ending the program and
// fail with EFBIG, as a full disk fails with ENOSPC, on any file system.
QString withFileSizeLimit(rlim_t bytes, const std::function<QString()> &action)
{
    return inChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return action();
    });
}

// How a case sets up its folder and file and saves; the file is `file`,
// its folder `folder`. Returns an empty text, or why the case cannot run
// here.
struct Scene {
    QString folder;
    QString file;
    QByteArray new_bytes = QByteArray(4000, 'n');
    // Saves and returns fileFailure's text; by default as this process.
    std::function<QString(const Scene &)> save = [](const Scene &s) {
        return fileFailure([&] { writeFileSafely(s.file, s.new_bytes.toStdString()); });
    };
    QStringList other_names;                 // hard links that must show the same content
    std::vector<std::function<void()>> undo; // what must be undone before the folder can go, last first
    bool in_place = false;                   // the save must keep the file's inode
};

using Arrange = std::function<QString(Scene &)>;

struct Case {
    const char *name;
    Arrange arrange;
    const char *failure; // "no failure", or "Save: <reason>" / "Create: <reason>"
};

QString chownPath(const QString &path, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0 ? QString() : u"cannot chown"_qs;
}

QString chmodPath(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0 ? QString() : u"cannot chmod"_qs;
}

QString setAttribute(const QString &path, const char *name, const std::string &value)
{
    if (::setxattr(QFile::encodeName(path).constData(), name, value.data(), value.size(), 0) == 0)
        return {};
    return QStringLiteral("this file system takes no %1 attribute (%2)")
        .arg(QString::fromLatin1(name), QString::fromLocal8Bit(std::strerror(errno)));
}

// Saving as `uid` in a child process, which first needs the folder open to it.
void saveAs(Scene &s, uid_t uid, gid_t gid, std::vector<gid_t> groups = {})
{
    s.save = [uid, gid, groups](const Scene &scene) {
        return asUser(uid, gid, groups,
                      [&] { return fileFailure([&] { writeFileSafely(scene.file, scene.new_bytes.toStdString()); }); });
    };
}

QString needsSuperuser() { return isSuperuser() ? QString() : u"needs the superuser to give files to other users"_qs; }

// A small file system of its own for the folder, which fills up.
QString smallDisk(Scene &s)
{
    if (::mount("tmpfs", QFile::encodeName(s.folder).constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        return u"no small file system can be mounted here (needs the superuser)"_qs;
    const QByteArray folder = QFile::encodeName(s.folder);
    s.undo.push_back([folder] { ::umount(folder.constData()); });
    s.new_bytes = QByteArray(96 * 1024, 'n');
    return {};
}

// A folder that takes no new file, even from the superuser, while its file
// stays writable: the save must write in place.
QString closeFolder(Scene &s)
{
    if (!isSuperuser() || !setImmutable(s.folder, true))
        return u"the folder cannot be made immutable here (needs the superuser and the flag)"_qs;
    const QString folder = s.folder;
    s.undo.push_back([folder] { setImmutable(folder, false); });
    s.in_place = true;
    return QString();
}

QString hardLink(Scene &s)
{
    s.other_names << s.folder + u"/other name"_qs;
    s.in_place = true;
    return ::link(QFile::encodeName(s.file).constData(), QFile::encodeName(s.other_names[0]).constData()) == 0
               ? QString()
               : u"this file system takes no hard links"_qs;
}

const Case kCases[] = {
    {"a plain file", [](Scene &) { return QString(); }, "no failure"},
    {"hard links stay linked", hardLink, "no failure"},
    {"another owner and group, as the superuser",
     [](Scene &s) {
         QString why = needsSuperuser();
         return why.isEmpty() ? chownPath(s.file, kNobody, kNobody) : why;
     },
     "no failure"},
    {"a group's shared file, saved by a member of the group",
     [](Scene &s) {
         if (QString why = needsSuperuser(); !why.isEmpty())
             return why;
         saveAs(s, kNobody, kNobody, {kUsersGroup});
         s.in_place = true;
         return chownPath(s.file, kDaemon, kUsersGroup) + chmodPath(s.file, 0664);
     },
     "no failure"},
    {"the saver's own file of another group of the saver",
     [](Scene &s) {
         if (QString why = needsSuperuser(); !why.isEmpty())
             return why;
         saveAs(s, kNobody, kNobody, {kUsersGroup});
         return chownPath(s.file, kNobody, kUsersGroup) + chmodPath(s.file, 0640);
     },
     "no failure"},
    {"another user's writable file in a sticky folder",
     [](Scene &s) {
         if (QString why = needsSuperuser(); !why.isEmpty())
             return why;
         saveAs(s, kNobody, kNobody);
         s.in_place = true;
         return chmodPath(s.folder, 01777) + chownPath(s.file, kDaemon, kDaemon) + chmodPath(s.file, 0666);
     },
     "no failure"},
    {"a folder closed to the saver, a file open to it",
     [](Scene &s) {
         if (QString why = needsSuperuser(); !why.isEmpty())
             return why;
         saveAs(s, kNobody, kNobody);
         s.in_place = true;
         return chownPath(s.file, kNobody, kNobody) + chmodPath(s.folder, 0555);
     },
     "no failure"},
    {"a folder closed to the superuser (immutable), a file open", closeFolder, "no failure"},
    {"an access list",
     [](Scene &s) {
         return setAttribute(s.file, "system.posix_acl_access",
                             accessList({{kUserObj, 6, kNoId},
                                         {kUser, 6, kNobody},
                                         {kGroupObj, 4, kNoId},
                                         {kMask, 6, kNoId},
                                         {kOther, 0, kNoId}}));
     },
     "no failure"},
    {"a folder's default access list is not added to the file",
     [](Scene &s) {
         return setAttribute(s.folder, "system.posix_acl_default",
                             accessList({{kUserObj, 7, kNoId},
                                         {kUser, 7, kNobody},
                                         {kGroupObj, 5, kNoId},
                                         {kMask, 7, kNoId},
                                         {kOther, 5, kNoId}}));
     },
     "no failure"},
    {"an extended attribute", [](Scene &s) { return setAttribute(s.file, "user.origin", "scanned, page 3"); },
     "no failure"},
    {"a 250-byte name",
     [](Scene &s) {
         const QString old = s.file;
         s.file = s.folder + u'/' + QString(246, u'd') + u".rtf"_qs;
         return QFile::rename(old, s.file) ? QString() : u"this file system takes no 250-byte names"_qs;
     },
     "no failure"},
    {"a file-size limit",
     [](Scene &s) {
         s.save = [](const Scene &scene) {
             return withFileSizeLimit(1024, [&] {
                 return fileFailure([&] { writeFileSafely(scene.file, scene.new_bytes.toStdString()); });
             });
         };
         return QString();
     },
     "Save: File too large"},
    {"a file-size limit, written in place",
     [](Scene &s) {
         s.save = [](const Scene &scene) {
             return withFileSizeLimit(1024, [&] {
                 return fileFailure([&] { writeFileSafely(scene.file, scene.new_bytes.toStdString()); });
             });
         };
         return closeFolder(s);
     },
     "Save: File too large"},
    {"a full disk",
     [](Scene &s) {
         if (QString why = smallDisk(s); !why.isEmpty())
             return why;
         return writeBytes(s.file, QByteArray(40 * 1024, 'o')) ? QString() : u"cannot write the old file"_qs;
     },
     "Save: No space left on device"},
    {"a full disk, written in place",
     [](Scene &s) {
         if (QString why = smallDisk(s); !why.isEmpty())
             return why;
         return writeBytes(s.file, QByteArray(40 * 1024, 'o')) ? closeFolder(s) : u"cannot write the old file"_qs;
     },
     "Save: No space left on device"},
    {"a read-only file", [](Scene &s) { return chmodPath(s.file, 0444); }, "Create: Permission denied"},
};

// The failure text without the path, which the table cannot know.
QString withoutPath(QString failure, const QString &path) { return failure.replace(u' ' + path + u':', u":"_qs); }

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
};

void TestSaveFaults::faults_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i)
        QTest::newRow(kCases[i].name) << i;
}

void TestSaveFaults::faults()
{
    QFETCH(int, index);
    const Case &c = kCases[index];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open to the other users that some cases save as.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    Scene s;
    s.folder = dir.filePath(u"folder"_qs);
    QVERIFY(QDir().mkdir(s.folder));
    QVERIFY(::chmod(QFile::encodeName(s.folder).constData(), 0777) == 0);
    s.file = s.folder + u"/doc.rtf"_qs;
    QVERIFY(writeBytes(s.file, kOldBytes));
    const QString why_not = c.arrange(s);
    auto cleanup = qScopeGuard([&] {
        for (auto undo = s.undo.rbegin(); undo != s.undo.rend(); ++undo)
            (*undo)();
        ::chmod(QFile::encodeName(s.folder).constData(), 0777);
    });
    if (!why_not.isEmpty())
        QSKIP(qPrintable(why_not));

    const QByteArray old_bytes = fileBytes(s.file);
    const Metadata old_metadata = metadataOf(s.file);
    const QStringList old_names = entries(s.folder);
    const QString failure = withoutPath(s.save(s), s.file);

    QCOMPARE(failure, QString::fromUtf8(c.failure));
    const bool saved = failure == u"no failure"_qs;
    const QByteArray expected = saved ? s.new_bytes : old_bytes;
    QVERIFY2(fileBytes(s.file) == expected, "the file holds neither its old nor its new content whole");
    for (const QString &name : s.other_names)
        QVERIFY2(fileBytes(name) == expected, "a hard link was split from the file");
    Metadata now = metadataOf(s.file);
    if (!s.in_place && saved)
        now.inode = old_metadata.inode; // a new file stands for the old one
    QCOMPARE(describe(now), describe(old_metadata));
    QVERIFY(now == old_metadata);
    QCOMPARE(entries(s.folder), old_names);
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
