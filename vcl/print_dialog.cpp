#include "vcl/print_dialog.h"

#include "vcl/exceptions.h"
#include "vcl/form.h"
#include "vcl/printer.h"
#include "vcl/rich_edit.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

// The whole document is what gets printed, so the dialog offers neither a
// page range, the selection nor the current page, and it always prints on a
// printer, never to a file of its own.
constexpr QAbstractPrintDialog::PrintDialogOptions dialog_options =
    QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;

QWidget *ownerWindow(const TComponent &dialog)
{
    auto *form = qobject_cast<TForm *>(dialog.Owner());
    return form ? form->Window() : nullptr;
}

TRichEdit &documentSource(const TComponent &dialog)
{
    TRichEdit *editor = dialog.Owner() ? dialog.Owner()->findChild<TRichEdit *>() : nullptr;
    if (!editor)
        throw EInvalidOperation(u"The print dialog's form has no rich edit to print");
    return *editor;
}

// Lays the document out anew for the printer's pages, leaving the editor's
// own layout alone.
void print(const QTextDocument &document, QPrinter &printer)
{
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        throw EPrinter(u"The document could not be sent to the printer");
}

} // namespace

bool TPrintDialog::Execute()
{
    QPrinter &printer = Printer()->Device();
    const TRichEdit &editor = documentSource(*this);
    QPrintDialog dialog(&printer, ownerWindow(*this));
    dialog.setOptions(dialog_options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    print(*editor.Document(), printer);
    return true;
}
