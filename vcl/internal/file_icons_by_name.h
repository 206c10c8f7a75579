// The icons and type names that the Open and Save dialogs show beside each
// file, taken from the file's name alone.
#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Qt's own provider looks into every file without a known extension to tell
// its type, on the thread that draws the dialog. A file whose reading
// blocks (/proc/kmsg, a file on a hung network share) then hangs the whole
// program as soon as the dialog shows its folder, and the dialog opens in
// that folder again next time. Files here are never read: a name without a
// known extension is simply a file of unknown type.
class FileIconsByName : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

private:
    QMimeDatabase mime_types_;
};
