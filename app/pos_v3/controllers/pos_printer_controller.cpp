/*
 * Turns a receipt into a printed page in three steps: the template is filled to HTML, the HTML is
 * rendered to a PDF in a temporary folder, and the print service lays that PDF out.
 * printTransactionReceipt goes through all three, while printReceipt starts from ready HTML. The
 * print service's answer travels back unchanged through the waiting callers.
 */
#include "pos_printer_controller.h"

#include "app_model.h"
#include "dev_logger.h"
#include "pos_v3/helpers/headless_browser.h"
#include "pos_v3/helpers/mustache_template.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/helpers/receipt_print_error.h"
#include "pos_v3/helpers/receipt_values.h"
#include "pos_v3/helpers/template_error.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_transaction.h"

#include <QTemporaryDir>

namespace {

const QString kTag = QStringLiteral("POSPrinterController");
const QString kPdfName = QStringLiteral("Orbisk-Receipt.pdf");

} // namespace

// A null service is replaced by a default one, so later calls can use m_printService without a
// check.
POSPrinterController::POSPrinterController(std::shared_ptr<PrintService> printService)
    : m_printService(printService ? std::move(printService) : std::make_shared<PrintService>())
{
}

QCoro::Task<bool> POSPrinterController::printTransactionReceipt(const AppModel &user, ReceiptCart cart, const POSCustomer &customer,
                                                                bool isOffline, QString receiptTemplate, POSTransaction transaction)
{
    // The HTML is built before the first wait, so the references to the user and customer are not
    // needed once printing is under way.
    const QString html = renderTransactionReceipt(user.fullName(), cart, customer, isOffline, receiptTemplate, transaction);
    DevLogger{}.info(html, kTag);
    QCoro::Task<bool> printing = printReceipt(html, user.browserExecPath());
    co_return co_await std::move(printing);
}

QString POSPrinterController::renderTransactionReceipt(const QString &userFullName, const ReceiptCart &cart, const POSCustomer &customer,
                                                       bool isOffline, const QString &receiptTemplate, const POSTransaction &transaction)
{
    try {
        return MustacheTemplate::render(receiptTemplate, ReceiptValues::build(userFullName, cart, customer, isOffline, transaction));
    } catch (const TemplateError &error) {
        throw ReceiptPrintError(QStringLiteral("The receipt template cannot be used: %1").arg(QString::fromUtf8(error.what())));
    }
}

QCoro::Task<bool> POSPrinterController::printReceipt(QString html, std::optional<QString> browserExecutablePath)
{
    QCoro::Task<bool> printing = printInHeadlessBrowser(std::move(html), std::move(browserExecutablePath));
    co_return co_await std::move(printing);
}

QCoro::Task<bool> POSPrinterController::printInHeadlessBrowser(QString html, std::optional<QString>)
{
    // A folder of this print's own, removed with everything in it when the print ends.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw ReceiptPrintError(QStringLiteral("No temporary folder for the receipt: %1").arg(folder.errorString()));
    const QString pdfPath = folder.filePath(kPdfName);
    // The PDF has to be finished before the print service gets its path, and the folder lives in
    // this coroutine until the last wait ends, so the file is still there while the service works.
    QCoro::Task<> rendering = HeadlessBrowser::printToPdf(std::move(html), pdfPath);
    co_await std::move(rendering);
    QCoro::Task<bool> printing = m_printService->layoutPdf(pdfPath);
    co_return co_await std::move(printing);
}
