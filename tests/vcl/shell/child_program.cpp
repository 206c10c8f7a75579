// A program started by test_last_resort as a child process: the start-up of
// the editor's own entry point, with a form named by the one argument:
// "broken" builds a form whose layout is broken (the start-up fails before
// the loop runs), "closing" one that closes itself once the loop runs.
#include "vcl/application.h"
#include "vcl/form.h"

#include <QTimer>

#include <cstring>

class TBrokenForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
};

class TClosingForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
public slots:
    void FormCreate(TObject *)
    {
        QTimer::singleShot(0, this, [this] { Close(); });
    }
};

namespace {

TBrokenForm *BrokenForm = nullptr;
TClosingForm *ClosingForm = nullptr;
bool broken = false;

void startUp()
{
    Application->Initialize();
    Application->SetTitle(u"Wertyk");
    if (broken)
        Application->CreateForm(BrokenForm);
    else
        Application->CreateForm(ClosingForm);
    Application->Run();
}

} // namespace

int main(int argc, char **argv)
{
    broken = argc > 1 && std::strcmp(argv[1], "broken") == 0;
    return runProgram(argc, argv, startUp);
}

#include "child_program.moc"
