// The process's one printer object: the printer that printing goes to and
// that printer's settings (paper, orientation, copies and the like), kept for
// the whole run so that each print dialog starts from the last choice.
#pragma once

#include <memory>

class QPrinter;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter &) = delete;
    TPrinter &operator=(const TPrinter &) = delete;

    // For the framework's print dialog and printing: the current printer and
    // its settings, which the printer object keeps ownership of. Until a
    // printer has been taken, each call takes the system's default printer;
    // when the system names none, or names one that is not installed, throws
    // EPrinter "There is no default printer currently selected" and stays
    // without a printer.
    QPrinter &Device();

private:
    std::unique_ptr<QPrinter> device_;
};

// The printer object, created at the first call (a QApplication must exist);
// it lives until the QApplication ends. Never null.
TPrinter *Printer();
