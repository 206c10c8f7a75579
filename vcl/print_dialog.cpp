#include "vcl/print_dialog.h"

#include "vcl/exceptions.h"
#include "vcl/internal/dialog_window.h"
#include "vcl/internal/form_window.h"
#include "vcl/internal/printer.h"
#include "vcl/internal/rich_edit_document.h"
#include "vcl/rich_edit.h"

#include <QEvent>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

// The whole document is what gets printed, so the dialog offers neither a
// page range, the selection nor the current page, and it always prints on a
// printer, never to a file of its own.
constexpr QAbstractPrintDialog::PrintDialogOptions kDialogOptions =
    QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;

// Over CUPS, Qt's dialog shows its group of what to print even without a page
// range option, offering the server's page filtering instead, and shows it
// again each time the dialog is shown. Hiding the group once the dialog is
// on screen leaves "all pages" as the one choice.
class WholeDocumentOnly : public QObject {
public:
    explicit WholeDocumentOnly(QDialog &dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *range_group = watched->findChild<QWidget *>(QStringLiteral("gbPrintRange")))
                range_group->hide();
        return false;
    }
};

// What Qt's print dialog changes on its printer while it is open, before the
// user confirms or cancels (choosing another printer in its list switches
// the printer at once), kept so that Cancel can put everything back.
class PrinterSettings {
public:
    explicit PrinterSettings(QPrinter &printer)
        : name_(printer.printerName()), layout_(printer.pageLayout()), copies_(printer.copyCount()),
          collate_(printer.collateCopies()), duplex_(printer.duplex()), color_(printer.colorMode()),
          page_order_(printer.pageOrder()), range_(printer.printRange()), from_page_(printer.fromPage()),
          to_page_(printer.toPage()), output_file_(printer.outputFileName())
    {
    }

    // The printer's name goes first: switching printers resets the rest.
    void Restore(QPrinter &printer) const
    {
        printer.setPrinterName(name_);
        printer.setOutputFileName(output_file_);
        printer.setPageLayout(layout_);
        printer.setCopyCount(copies_);
        printer.setCollateCopies(collate_);
        printer.setDuplex(duplex_);
        printer.setColorMode(color_);
        printer.setPageOrder(page_order_);
        printer.setPrintRange(range_);
        printer.setFromTo(from_page_, to_page_);
    }

private:
    QString name_;
    QPageLayout layout_;
    int copies_;
    bool collate_;
    QPrinter::DuplexMode duplex_;
    QPrinter::ColorMode color_;
    QPrinter::PageOrder page_order_;
    QPrinter::PrintRange range_;
    int from_page_;
    int to_page_;
    QString output_file_;
};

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
    const PrinterSettings before(printer);
    QWidget *owner = ownerWindow(*this);
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(kDialogOptions);
    // Placed once the range group is hidden: the later filter runs first.
    placeDialogWhenShown(dialog, owner);
    new WholeDocumentOnly(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        before.Restore(printer);
        return false;
    }
    print(RichEditDocument::of(editor), printer);
    return true;
}
