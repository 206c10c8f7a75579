#include "vcl/file_dialog.h"

#include "vcl/internal/dialog_window.h"
#include "vcl/internal/file_icons_by_name.h"
#include "vcl/internal/form_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

struct TFileDialog::Private {
    Purpose purpose;
    // The folder the dialog last showed, where the next one opens when no
    // name is proposed.
    QString folder;
};

TFileDialog::TFileDialog(TComponent *owner, Purpose purpose) : TComponent(owner), d_(std::make_unique<Private>())
{
    d_->purpose = purpose;
}

TFileDialog::~TFileDialog() = default;

TOpenDialog::TOpenDialog(TComponent *owner) : TFileDialog(owner, Purpose::Open) { }

TSaveDialog::TSaveDialog(TComponent *owner) : TFileDialog(owner, Purpose::Save) { }

// Each showing gets a dialog of its own, deleted when it closes: a dialog
// kept hidden keeps its file-system model watching and re-reading the folder
// it showed, and a busy folder (the system's temporary one) then keeps the
// program from ever going idle.
bool TFileDialog::Execute()
{
    // Declared before the dialog, which uses it until it is deleted.
    FileIconsByName icons;
    // The owner form's window, its parent, may be deleted while it shows.
    QPointer<QFileDialog> dialog = new QFileDialog(ownerWindow(*this));
    const auto deleteDialog = qScopeGuard([&dialog] { delete dialog; });
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setIconProvider(&icons);
    dialog->setAcceptMode(d_->purpose == Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Names of files that do not exist are accepted for opening too.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setSizeGripEnabled(true);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (!d_->folder.isEmpty())
        dialog->setDirectory(d_->folder);
    if (!file_name_.empty())
        dialog->selectFile(QString::fromStdU16String(file_name_));
    placeDialog(*dialog, dialog->parentWidget());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    if (!accepted || dialog->selectedFiles().isEmpty()) {
        d_->folder = dialog->directory().absolutePath();
        return false;
    }
    const QString chosen = dialog->selectedFiles().constFirst();
    d_->folder = QFileInfo(chosen).absolutePath();
    file_name_ = chosen.toStdU16String();
    return true;
}
