// The Open and Save dialogs.
#pragma once

#include "vcl/component.h"

class TFileDialog : public TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;
    // Shows the dialog; true when the user confirmed a file name.
    virtual bool Execute() = 0;
    const String &FileName() const { return file_name_; }
    void SetFileName(const String &name) { file_name_ = name; }

private:
    String file_name_;
};

class TOpenDialog : public TFileDialog {
    Q_OBJECT
public:
    using TFileDialog::TFileDialog;
    bool Execute() override;
};

class TSaveDialog : public TFileDialog {
    Q_OBJECT
public:
    using TFileDialog::TFileDialog;
    bool Execute() override;
};
