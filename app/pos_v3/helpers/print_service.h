#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

// Hands a finished PDF to a printer after the print dialog: the system's printer and dialog, or
// the ones a caller gives (a PDF-file printer in tests).
class PrintService
{
public:
    // Asks where and how to print; true when the user chose to print.
    using Dialog = std::function<QCoro::Task<bool>(QPrinter &)>;

    PrintService();
    PrintService(std::shared_ptr<QPrinter> printer, Dialog dialog);

    // False when the dialog was cancelled; otherwise the file, read anew from disk, goes to the
    // printer. Throws ReceiptPrintError when the printer does not take it.
    QCoro::Task<bool> layoutPdf(QString pdfPath);

    // The system's print dialog when the app runs with widgets; without them, the default printer.
    [[nodiscard]] static Dialog systemDialog();

    // What the app's screens print with: the system's printer, unless a stand-in was put in place.
    [[nodiscard]] static std::shared_ptr<PrintService> forScreens();
    // Screens made from now on print with `standIn` (a test's recording printer); null restores the system's.
    static void setStandIn(std::shared_ptr<PrintService> standIn);

private:
    std::shared_ptr<QPrinter> m_printer;
    Dialog m_dialog;
};
