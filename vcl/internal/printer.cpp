#include "vcl/internal/printer.h"

#include "vcl/exceptions.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

QPrinter &TPrinter::Device()
{
    if (device_)
        return *device_;
    // A default that names a queue the system no longer has comes back null too.
    const QPrinterInfo system_default = QPrinterInfo::defaultPrinter();
    if (system_default.isNull())
        throw EPrinter(u"There is no default printer currently selected");
    device_ = std::make_unique<QPrinter>(system_default, QPrinter::HighResolution);
    // Qt collates by default; the print dialog starts with it off until the
    // user chooses it.
    device_->setCollateCopies(false);
    return *device_;
}

namespace {
std::unique_ptr<TPrinter> the_printer;
}

// The printer goes with the application object's Qt side, which its print
// engine needs, rather than at the process's exit.
TPrinter *Printer()
{
    if (!the_printer) {
        the_printer = std::make_unique<TPrinter>();
        qAddPostRoutine([] { the_printer.reset(); });
    }
    return the_printer.get();
}
