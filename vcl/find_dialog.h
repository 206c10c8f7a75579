// The modeless Find dialog: one small window in front of the main window,
// created on first Execute() and kept, with its text and place, until the
// form goes.
#pragma once

#include "vcl/component.h"
#include "vcl/notify_event.h"

#include <memory>

class FindDialogWindow;

enum TFindOption : unsigned { frDown = 1, frMatchCase = 2, frWholeWord = 4 };
using TFindOptions = unsigned; // a set of TFindOption bits

class TFindDialog : public TComponent {
    Q_OBJECT
public:
    explicit TFindDialog(TComponent *owner);
    ~TFindDialog() override;

    // Opens the dialog with its field showing FindText() and its controls
    // showing Options(), or brings it to the front unchanged when it is open
    // already. Returns at once, true: the dialog's window exists.
    bool Execute();

    // The text of the find field as of the last press of the find button
    // or the last closing of the dialog; at most 255 characters.
    const String &FindText() const { return find_text_; }
    // frDown at first; the dialog's direction and boxes as of the last press
    // or closing.
    TFindOptions Options() const { return options_; }

    // Raised once for each press of the find button (or Enter in the
    // field), after FindText() and Options() have taken the dialog's state;
    // the sender is the dialog.
    TNotifyEvent OnFind;

private:
    FindDialogWindow &window();
    void place(FindDialogWindow &window) const;
    void takeDialogState();

    struct Private;
    std::unique_ptr<Private> d_;
    String find_text_;
    TFindOptions options_ = frDown;
    // The window's top-left corner when it last closed; -1, -1 before that.
    int remembered_left_ = -1;
    int remembered_top_ = -1;
};
