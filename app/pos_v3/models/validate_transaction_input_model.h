#pragma once

#include "pos_v3/models/json_writer.h"

#include <QList>
#include <QString>

#include <optional>

// One cart line of a draft invoice.
struct POSItemCartInputModel
{
    QString id;
    double quantity = 0;
    // The line's 0-based position when it was added.
    qint64 lineNumber = 0;
    // The price of the selected unit.
    double rate = 0;
    // Per unit.
    double totalAppliedDiscountValue = 0;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;
    std::optional<QString> uom;

    [[nodiscard]] JsonWriter toJson() const;
    bool operator==(const POSItemCartInputModel &) const = default;
};

// The amount entered for one payment method; the sync request writes its payments the same way.
struct ValidateTransactionPaymentInputModel
{
    QString paymentMethod;
    double paidAmount = 0;

    [[nodiscard]] JsonWriter toJson() const;
};

// The cart sent for validation, or for submission when `isSubmit` is set.
struct ValidateTransactionInputModel
{
    std::optional<QString> localId;
    std::optional<QString> invoiceId;
    QString openShiftId;
    QString deviceId;
    // UTC ISO-8601 with milliseconds.
    QString timestamp;
    double changeAmount = 0;
    QString currency;
    QString customerId;
    bool bypassGrandTotalDiscountValidations = false;
    double grandTotalDiscountPercentage = 0;
    double grandTotalDiscountValue = 0;
    // Sent only with a return.
    std::optional<QString> returnedInvoiceId;
    bool isReturn = false;
    QList<POSItemCartInputModel> items;
    QList<ValidateTransactionPaymentInputModel> payments;
    bool isSubmit = false;

    [[nodiscard]] JsonWriter toJson() const;
};
