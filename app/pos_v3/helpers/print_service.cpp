#include "print_service.h"

#include "controls/print_helper.h"
#include "pos_v3/helpers/receipt_print_error.h"
#include "pos_v3/helpers/system_print_dialog.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QWindow>

namespace {

std::shared_ptr<PrintService> &standInSlot()
{
    static std::shared_ptr<PrintService> standIn;
    return standIn;
}

} // namespace

PrintService::PrintService() : PrintService(std::make_shared<QPrinter>(QPrinter::HighResolution), systemDialog()) {}

PrintService::PrintService(std::shared_ptr<QPrinter> printer, Dialog dialog)
    : m_printer(std::move(printer)), m_dialog(std::move(dialog))
{
}

QCoro::Task<bool> PrintService::layoutPdf(QString pdfPath)
{
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside co_await.
    // The dialog is a window of its own; once it closes, the keyboard goes back to the app's window,
    // which no system hands it back to on its own.
    const QPointer<QWindow> owner = QGuiApplication::focusWindow();
    QCoro::Task<bool> asked = m_dialog(*m_printer);
    const bool confirmed = co_await std::move(asked);
    if (owner)
        owner->requestActivate();
    if (!confirmed)
        co_return false;
    QCoro::Task<bool> printing = PrintHelper::printFile(pdfPath, *m_printer);
    if (!co_await std::move(printing))
        throw ReceiptPrintError(QStringLiteral("The printer did not take the receipt"));
    co_return true;
}

PrintService::Dialog PrintService::systemDialog()
{
    return [](QPrinter &printer) -> QCoro::Task<bool> {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            SystemPrintDialog dialog(&printer);
            co_return dialog.exec() == QDialog::Accepted;
        }
        if (QPrinterInfo::defaultPrinter().isNull())
            throw ReceiptPrintError(QStringLiteral("No printer is set up"));
        co_return true;
    };
}

std::shared_ptr<PrintService> PrintService::forScreens()
{
    return standInSlot() ? standInSlot() : std::make_shared<PrintService>();
}

void PrintService::setStandIn(std::shared_ptr<PrintService> standIn)
{
    standInSlot() = std::move(standIn);
}
