#pragma once

#include "pos_shared/sunmi_model.h"
#include "pos_v3/helpers/receipt_cart.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class AppModel;
class POSCustomer;
class PrintService;
struct POSTransaction;

// Prints receipts: a finished sale or return filled into the profile's template, or a ready HTML
// receipt (the service's, for a payment entry). Every failure reaches the caller as a
// ReceiptPrintError with its reason; what was stored of the sale is not touched here.
class POSPrinterController
{
public:
    explicit POSPrinterController(std::shared_ptr<PrintService> printService = nullptr);

    // True when printed, false when the print dialog was cancelled.
    QCoro::Task<bool> printTransactionReceipt(const AppModel &user, ReceiptCart cart, const POSCustomer &customer, bool isOffline,
                                              QString receiptTemplate, POSTransaction transaction);
    // The browser path is accepted as stored but chooses nothing: the renderer runs in this process.
    QCoro::Task<bool> printReceipt(QString html, std::optional<QString> browserExecutablePath = std::nullopt);
    QCoro::Task<bool> printInHeadlessBrowser(QString html, std::optional<QString> browserExecutablePath);

    // The receipt's HTML; throws ReceiptPrintError when the template cannot be rendered.
    [[nodiscard]] static QString renderTransactionReceipt(const QString &userFullName, const ReceiptCart &cart, const POSCustomer &customer,
                                                          bool isOffline, const QString &receiptTemplate, const POSTransaction &transaction);

private:
    SunmiModel m_sunmiModel;
    std::shared_ptr<PrintService> m_printService;
};
