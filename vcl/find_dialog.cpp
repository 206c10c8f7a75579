/*
 * Runs the modeless Find window and copies its text and options into the component. Execute()
 * makes the window when there is none and fills it only while it is hidden; a press of the find
 * button or a closing copies the state back. The component's fields therefore outlive the window,
 * and a new one starts from them.
 */
#include "vcl/find_dialog.h"

#include "vcl/internal/dialog_window.h"
#include "vcl/internal/find_dialog_window.h"
#include "vcl/internal/form_window.h"

#include <QPointer>

struct TFindDialog::Private {
    // Owned by the form's window; gone with it.
    QPointer<FindDialogWindow> window;
};

TFindDialog::TFindDialog(TComponent *owner) : TComponent(owner), d_(std::make_unique<Private>()) { }

// When the form's window went first, the QPointer is already null and the delete does nothing.
TFindDialog::~TFindDialog() { delete d_->window.data(); }

bool TFindDialog::Execute()
{
    FindDialogWindow &window = this->window();
    // An open window is not refilled, since that would overwrite what the user has typed since the
    // last press.
    if (!window.isVisible()) {
        window.setFindText(QString::fromStdU16String(find_text_));
        window.setOptions(options_);
        place(window);
        window.show();
    } else {
        window.raise();
    }
    window.activateWindow();
    window.focusFindField();
    return true;
}

FindDialogWindow &TFindDialog::window()
{
    if (!d_->window) {
        d_->window = new FindDialogWindow(ownerWindow(*this));
        // Connected once for each window made, so one press raises OnFind once however often
        // Execute() ran.
        connect(d_->window, &FindDialogWindow::findNextRequested, this, &TFindDialog::takeDialogState);
        // Closing keeps what the field and the boxes hold, pressed or not.
        connect(d_->window, &QDialog::finished, this, [this] {
            remembered_left_ = d_->window->x();
            remembered_top_ = d_->window->y();
            find_text_ = d_->window->findText().toStdU16String();
            options_ = d_->window->options();
        });
    }
    return *d_->window;
}

// Where every dialog opens, unless a place was remembered from an earlier
// closing.
void TFindDialog::place(FindDialogWindow &window) const
{
    // Only the pair -1, -1 means no remembered place; a window closed at -1, 40 goes back there.
    if (remembered_left_ != -1 || remembered_top_ != -1)
        window.move(remembered_left_, remembered_top_);
    else
        placeDialog(window, window.parentWidget());
}

void TFindDialog::takeDialogState()
{
    // Both fields are stored before the event, because its handler reads them through FindText()
    // and Options().
    find_text_ = d_->window->findText().toStdU16String();
    options_ = d_->window->options();
    OnFind(this);
}
