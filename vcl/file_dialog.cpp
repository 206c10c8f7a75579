#include "vcl/file_dialog.h"

#include "vcl/internal/dialog_window.h"
#include "vcl/internal/form_window.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QPointer>

struct TFileDialog::Private {
    // Goes with the component; the owner form's window, its parent, may
    // delete it before.
    ~Private() { delete dialog; }

    Purpose purpose;
    QPointer<QFileDialog> dialog; // made at the first Execute()
};

TFileDialog::TFileDialog(TComponent *owner, Purpose purpose) : TComponent(owner), d_(std::make_unique<Private>())
{
    d_->purpose = purpose;
}

TFileDialog::~TFileDialog() = default;

TOpenDialog::TOpenDialog(TComponent *owner) : TFileDialog(owner, Purpose::Open) { }

TSaveDialog::TSaveDialog(TComponent *owner) : TFileDialog(owner, Purpose::Save) { }

bool TFileDialog::Execute()
{
    if (!d_->dialog) {
        auto *dialog = new QFileDialog(ownerWindow(*this));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->setAcceptMode(d_->purpose == Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Names of files that do not exist are accepted for opening too.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setSizeGripEnabled(true);
        dialog->setWindowModality(Qt::ApplicationModal);
        d_->dialog = dialog;
    }
    QFileDialog &dialog = *d_->dialog;
    if (!file_name_.empty())
        dialog.selectFile(QString::fromStdU16String(file_name_));
    placeDialog(dialog, dialog.parentWidget());
    const bool confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Enter pressed while the name field's completion list shows closes the
    // dialog but can leave the list mapped on the screen, where it takes the
    // keys meant for the main window.
    for (QCompleter *completer : dialog.findChildren<QCompleter *>()) {
        if (QAbstractItemView *list = completer->popup(); list->isVisible())
            list->hide();
    }
    if (!confirmed)
        return false;
    file_name_ = dialog.selectedFiles().constFirst().toStdU16String();
    return true;
}
