#include "vcl/font_dialog.h"

#include "vcl/font_dialog_window.h"
#include "vcl/form.h"

#include <QPointer>

struct TFontDialog::Private {
    // Owned by the form's window; gone with it.
    QPointer<FontDialogWindow> window;
};

TFontDialog::TFontDialog(TComponent *owner) : TComponent(owner), d_(std::make_unique<Private>()) {}

TFontDialog::~TFontDialog()
{
    delete d_->window.data();
}

bool TFontDialog::Execute()
{
    if (!d_->window) {
        auto *form = qobject_cast<TForm *>(Owner());
        d_->window = new FontDialogWindow(form ? form->Window() : nullptr);
    }
    FontDialogWindow &window = *d_->window;
    window.setChoice(font_);
    if (window.exec() != QDialog::Accepted)
        return false;
    font_ = window.choice();
    return true;
}
