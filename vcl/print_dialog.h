// The Print dialog.
#pragma once

#include "vcl/component.h"

class TPrintDialog : public TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;
    bool Execute();
};
