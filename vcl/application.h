// The application object: start-up, the message loop, and the error report,
// the one place where a failure reaches the user.
#pragma once

#include "vcl/component.h"
#include "vcl/exceptions.h"

class TForm;

// Flags of MessageBox.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_ICONERROR = 0x10;
// The answer of MessageBox.
inline constexpr int IDOK = 1;

class TApplication : public TComponent {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    // Runs the framework's initialisation hook; the program installs none.
    void Initialize() { }

    const String &Title() const { return title_; }
    void SetTitle(const String &title);

    // Creates a form of class T, stores it in `reference` before building it
    // from its layout, and makes the first form the main form. When building
    // fails, `reference` is reset and the exception goes on.
    template <class T>
    void CreateForm(T *&reference)
    {
        auto *form = new T(this);
        reference = form;
        try {
            form->Construct();
        } catch (...) {
            reference = nullptr;
            delete form;
            throw;
        }
        if (!MainForm())
            SetMainForm(form);
    }

    // Shows the main form and processes events until Terminate().
    void Run();
    // Ends the message loop; the program then ends with exit code 0.
    void Terminate();
    // The first form created; null again once it is destroyed.
    TForm *MainForm() const;

    // Reports the exception being handled (call only inside a catch block).
    void HandleException(TObject *sender);
    void ShowException(const Exception &exception);
    // An application-modal message box over the active window. No other
    // window of the program takes input while it is shown, and each is
    // drawn as it was; the window that was active and the focus go back
    // where they were. Returns IDOK.
    int MessageBox(const String &text, const String &caption, int flags);

    // The text the error box shows for `message`: a period is appended when
    // the message ends in a character whose code is above that of ".".
    static String ErrorBoxText(const String &message);

private:
    void SetMainForm(TForm *form);
    void ShowTitleOnTaskBar();

    String title_;
    TForm *main_form_ = nullptr; // null again once that form is destroyed
};

extern TApplication *Application;

// The framework's start-up: creates the application object, runs `program`
// (the program's own start-up calls) and returns the exit code: 0 at a normal
// end, 1 when an exception escapes before the message loop runs, after a
// last-resort report naming the exception's class and message.
int runProgram(int argc, char **argv, void (*program)());
