// The Print dialog: chooses the printer and its settings, and prints the
// document of the editor on the dialog's form.
#pragma once

#include "vcl/component.h"

class TPrintDialog : public TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;

    // Shows the print dialog, modal over the owner form, starting from the
    // printer object's current printer and settings. On confirmation the
    // printer object takes the choice and the whole content of the form's
    // rich edit (its first TRichEdit) is printed with its formatting; returns
    // true then, false on Cancel, which changes nothing. Throws EPrinter,
    // before any dialog shows, when there is no printer to start from, and
    // when the document cannot be printed; EInvalidOperation when the owner
    // holds no rich edit.
    bool Execute();
};
