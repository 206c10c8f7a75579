// The Open and Save dialogs: Qt's own widget-based file dialog, modal over
// the owner form, which remembers the name last confirmed in it.
#pragma once

#include "vcl/component.h"

#include <memory>

class TFileDialog : public TComponent {
    Q_OBJECT
public:
    ~TFileDialog() override;

    // Shows the dialog, modal over the owner form's window, proposing
    // FileName(). Any name is accepted, also one of a file that does not
    // exist; nothing filters the list, no extension is added and no question
    // is asked about replacing a file. Returns true when the user confirmed
    // a name, which FileName() then holds as a full path; false on Cancel,
    // which changes nothing.
    bool Execute();
    const String &FileName() const { return file_name_; }
    void SetFileName(const String &name) { file_name_ = name; }

protected:
    enum class Purpose { Open, Save };
    TFileDialog(TComponent *owner, Purpose purpose);

private:
    struct Private;
    std::unique_ptr<Private> d_;
    String file_name_;
};

class TOpenDialog : public TFileDialog {
    Q_OBJECT
public:
    explicit TOpenDialog(TComponent *owner);
};

class TSaveDialog : public TFileDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(TComponent *owner);
};
