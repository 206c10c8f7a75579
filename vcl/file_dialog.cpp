#include "vcl/file_dialog.h"

#include "vcl/form.h"

#include <QFileDialog>
#include <QPointer>

struct TFileDialog::Private {
    // Goes with the component; the owner form's window, its parent, may
    // delete it before.
    ~Private() { delete dialog; }

    Purpose purpose;
    QPointer<QFileDialog> dialog; // made at the first Execute()
};

TFileDialog::TFileDialog(TComponent *owner, Purpose purpose)
    : TComponent(owner), d_(std::make_unique<Private>())
{
    d_->purpose = purpose;
}

TFileDialog::~TFileDialog() = default;

TOpenDialog::TOpenDialog(TComponent *owner) : TFileDialog(owner, Purpose::Open) {}

TSaveDialog::TSaveDialog(TComponent *owner) : TFileDialog(owner, Purpose::Save) {}

bool TFileDialog::Execute()
{
    if (!d_->dialog) {
        auto *form = qobject_cast<TForm *>(Owner());
        auto *dialog = new QFileDialog(form ? form->Window() : nullptr);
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    file_name_ = dialog.selectedFiles().constFirst().toStdU16String();
    return true;
}
