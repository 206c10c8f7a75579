#include "vcl/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

// Returns a value above 32 when the desktop took the request, 0 otherwise.
int ShellExecute(TForm *, const String &, const String &file, const String &, const String &, int)
{
    const QString path = QDir::current().absoluteFilePath(QString::fromStdU16String(file));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? 33 : 0;
}
