/*
 * Turns a file error into the matching framework exception, naming the file only for failures to
 * open or create it.
 */
#include "vcl/internal/file_errors.h"

#include "editor/file_error.h"
#include "vcl/exceptions.h"

#include <QDir>
#include <QFileInfo>

namespace {

String absoluteFileName(const QString &file_name)
{
    // With /home/u as the current folder, "a/../b.txt" becomes "/home/u/b.txt".
    return QDir::cleanPath(QFileInfo(file_name).absoluteFilePath()).toStdU16String();
}

} // namespace

void throwFileException(const FileError &error)
{
    switch (error.operation()) {
    case FileError::Operation::Open:
        throw EFOpenError(u"Cannot open file \"" + absoluteFileName(error.path()) + u"\". "
                          + sysErrorMessage(error.errorNumber()));
    case FileError::Operation::Create:
        throw EFCreateError(u"Cannot create file \"" + absoluteFileName(error.path()) + u"\". "
                            + sysErrorMessage(error.errorNumber()));
    case FileError::Operation::Load: throw EOutOfResources(u"Failed to Load Stream");
    case FileError::Operation::Save: throw EOutOfResources(u"Failed to Save Stream");
    }
    // Reached only for a value outside the four cases: a [[noreturn]] function must not return.
    throw EOutOfResources(u"Failed to Save Stream");
}
