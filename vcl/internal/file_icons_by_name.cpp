/*
 * Looks up a file's MIME type by extension for its icon and type name, leaving whatever is not a
 * regular file to Qt's provider.
 */
#include "vcl/internal/file_icons_by_name.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeType>

QIcon FileIconsByName::icon(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::icon(info);
    const QMimeType mime = mime_types_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A theme without this icon gives the generic file icon.
    return QIcon::fromTheme(mime.iconName(), QFileIconProvider::icon(QFileIconProvider::File));
}

QString FileIconsByName::type(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = mime_types_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}
