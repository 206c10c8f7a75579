// Wertyk: the program's start-up.
#include "forms/Unit1.h"
#include "vcl/application.h"

// Sets up the application in a callback that main hands to runProgram, creating Form1 before Run
// is entered.
static void startUp()
{
    Application->Initialize();
    Application->SetTitle(u"Wertyk");
    Application->CreateForm(Form1);
    Application->Run();
}

int main(int argc, char **argv) { return runProgram(argc, argv, startUp); }
