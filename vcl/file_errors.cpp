/*
 * Builds the file exceptions and returns them; throwing is left to the caller. The error number
 * comes in as an argument, so later calls that change errno cannot alter the report.
 */
#include "vcl/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

String absoluteFileName(const String &file_name)
{
    const QString name = QString::fromStdU16String(file_name);
    // With /home/u as the current folder, "docs/../a.txt" becomes "/home/u/a.txt". The file need
    // not exist.
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath()).toStdU16String();
}

std::string systemFileName(const String &file_name)
{
    return QFile::encodeName(QString::fromStdU16String(file_name)).toStdString();
}

EFOpenError openError(const String &file_name, int error_code)
{
    return EFOpenError(u"Cannot open file \"" + absoluteFileName(file_name) + u"\". " + SysErrorMessage(error_code));
}

EFCreateError createError(const String &file_name, int error_code)
{
    return EFCreateError(u"Cannot create file \"" + absoluteFileName(file_name) + u"\". "
                         + SysErrorMessage(error_code));
}

EOutOfResources loadStreamError() { return EOutOfResources(u"Failed to Load Stream"); }

EOutOfResources saveStreamError() { return EOutOfResources(u"Failed to Save Stream"); }
