/*
 * Shows one kept window for each choice of font, and changes the stored font only when the user
 * accepts.
 */
#include "vcl/font_dialog.h"

#include "vcl/internal/dialog_window.h"
#include "vcl/internal/font_dialog_window.h"
#include "vcl/internal/form_window.h"

#include <QPointer>

struct TFontDialog::Private {
    // Owned by the form's window; gone with it.
    QPointer<FontDialogWindow> window;
};

TFontDialog::TFontDialog(TComponent *owner) : TComponent(owner), d_(std::make_unique<Private>()) { }

TFontDialog::~TFontDialog() { delete d_->window.data(); }

bool TFontDialog::Execute()
{
    if (!d_->window)
        d_->window = new FontDialogWindow(ownerWindow(*this));
    FontDialogWindow &window = *d_->window;
    // Set at every showing, because the kept window may still hold a choice that was cancelled
    // last time.
    window.setChoice(font_);
    placeDialog(window, window.parentWidget());
    if (window.exec() != QDialog::Accepted)
        return false;
    font_ = window.choice();
    return true;
}
