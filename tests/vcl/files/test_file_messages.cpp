// The messages the user sees for the editor's file errors: the exception's
// class and text for each operation, with the file's name made absolute.
#include "editor/file_error.h"
#include "file_test_support.h"
#include "vcl/internal/file_errors.h"

#include <QDir>
#include <QTest>

#include <cerrno>

// Each row gives an operation, a path, an errno value and the class and text expected for them.
// messages() builds a FileError from the first three and hands it to throwFileException, so
// conditions such as a full disk are tested without being brought about. The operation travels
// through the table as an int and is cast back before use.
class TestFileMessages : public QObject {
    Q_OBJECT
private slots:
    void messages_data();
    void messages();
};

void TestFileMessages::messages_data()
{
    const QString here = QDir::currentPath();
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("message");
    QTest::newRow("open, absolute") << int(FileError::Operation::Open) << "/nowhere/doc.rtf" << ENOENT << "EFOpenError"
                                    << "Cannot open file \"/nowhere/doc.rtf\". No such file or directory";
    // The expected name is the current folder plus "/doc.rtf": "./" drops out and "sub/.." cancels
    // itself.
    QTest::newRow("open, relative with . and ..")
        << int(FileError::Operation::Open) << "./sub/../doc.rtf" << EISDIR << "EFOpenError"
        << u"Cannot open file \""_qs + here + u"/doc.rtf\". Is a directory"_qs;
    QTest::newRow("create") << int(FileError::Operation::Create) << "/locked/new.rtf" << EACCES << "EFCreateError"
                            << "Cannot create file \"/locked/new.rtf\". Permission denied";
    // For load and save the expected text is fixed, so neither path nor errno shows in it.
    QTest::newRow("load") << int(FileError::Operation::Load) << "/big.txt" << ENOMEM << "EOutOfResources"
                          << "Failed to Load Stream";
    QTest::newRow("save") << int(FileError::Operation::Save) << "/full/doc.rtf" << ENOSPC << "EOutOfResources"
                          << "Failed to Save Stream";
}

void TestFileMessages::messages()
{
    QFETCH(int, operation);
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(QString, className);
    QFETCH(QString, message);
    try {
        throwFileException(FileError(FileError::Operation(operation), path, error));
    } catch (const Exception &exception) {
        QCOMPARE(QString::fromLatin1(exception.ClassName()), className);
        QCOMPARE(QString::fromStdU16String(exception.Message()), message);
        return;
    }
    QFAIL("no exception");
}

QTEST_GUILESS_MAIN(TestFileMessages)
#include "test_file_messages.moc"
