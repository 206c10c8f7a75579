#include "vcl/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

int ShellExecute(TForm *, const String &, const String &file, const String &, const String &, int)
{
    const QString path = QDir::current().absoluteFilePath(QString::fromStdU16String(file));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? 33 : 0;
}
