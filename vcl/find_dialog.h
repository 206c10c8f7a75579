// The modeless Find dialog.
#pragma once

#include "vcl/component.h"
#include "vcl/notify_event.h"

class TFindDialog : public TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;
    bool Execute();
    const String &FindText() const { return find_text_; }
    void SetFindText(const String &text) { find_text_ = text; }

    TNotifyEvent OnFind;

private:
    String find_text_;
};
