// The program's main window for a test: created through the application
// object exactly as the start-up creates it, shown as Run shows it, and
// waited for until it is the active window. Needs WERTYK_TEST_MAIN (see
// test_application.h) and a test linked to the `forms` library.
//
// Create one per test function (in init(), destroyed in cleanup()) so that
// every test starts from the window the layout gives.
#pragma once

#include "forms/Unit1.h"
#include "vcl/application.h"
#include "vcl/internal/form_window.h"

#include <QTest>
#include <QTextEdit>
#include <QWidget>

class MainForm {
public:
    MainForm()
    {
        Application->CreateForm(Form1);
        Form1->Show();
        if (!QTest::qWaitForWindowActive(&FormWindow::of(*Form1)))
            qWarning("the main window did not become active");
    }
    ~MainForm()
    {
        delete Form1;
        Form1 = nullptr;
    }
    MainForm(const MainForm &) = delete;
    MainForm &operator=(const MainForm &) = delete;

    TForm1 &form() const { return *Form1; }
    // The top-level window, and the Qt editor inside RichEdit1.
    QWidget &window() const { return FormWindow::of(*Form1); }
    QTextEdit &editor() const { return *FormWindow::of(*Form1).findChild<QTextEdit *>(); }
};
