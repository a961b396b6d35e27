#pragma once

#include "localized_object.h"
#include "pos_v3/models/pos_payment.h"
#include "pos_v3/models/pos_transaction_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A finished sale or return, as stored at the till, sent to the service and printed.
struct POSTransaction
{
    // Set by the store to the offline id once the sale is stored.
    std::optional<QString> posTransactionId;
    std::optional<QString> serverTransactionId;
    // "Sales" or "Returns".
    QString transactionType;
    QString shiftId;
    QString userId;
    QString deviceId;
    std::optional<QString> returnedInvoiceId;
    std::optional<QString> deviceName;
    QDateTime timestamp;
    LocalizedObject currency;
    double grandTotal = 0;
    std::optional<QString> notes;
    std::optional<bool> needsReview;
    double changeAmount = 0;
    LocalizedObject customer;
    double balanceBefore = 0;
    double balanceAfter = 0;
    QList<POSPayment> payments;
    QList<POSTransactionItem> items;
    // Made under the force-online setting: never offered to the background sync.
    bool forceOnline = false;
    double grandTotalDiscountPercentage = 0;
    double grandTotalDiscountValue = 0;
    std::optional<bool> bypassGrandTotalDiscountValidations;

    [[nodiscard]] bool isReturn() const;
};

// The money one payment method brought into the till over these sales and returns.
[[nodiscard]] double expectedPaymentMethodClosingAmount(const QList<POSTransaction> &transactions,
                                                        const QString &paymentMethodId);
// Items sold minus items returned.
[[nodiscard]] double totalSoldItems(const QList<POSTransaction> &transactions);
