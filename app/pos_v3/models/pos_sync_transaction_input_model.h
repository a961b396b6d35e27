#pragma once

#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/pos_transaction.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QList>
#include <QString>

#include <optional>

// The sync request writes a payment as the draft invoice does.
using POSSyncPaymentInputModel = ValidateTransactionPaymentInputModel;

// One line of a queued sale: the rate it was sold at, with its serial and batch.
struct POSSyncItemInputModel
{
    QString id;
    // 1-based.
    qint64 lineNumber = 0;
    double quantity = 0;
    double rate = 0;
    // Per unit.
    double totalAppliedDiscountValue = 0;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;

    [[nodiscard]] JsonWriter toJson() const;
};

// One queued sale of the sync request.
struct POSSyncTransactionInputModel
{
    bool isReturn = false;
    QString localId;
    QString openShiftId;
    QString userId;
    QString deviceId;
    std::optional<QString> returnedInvoiceId;
    QString timestamp;
    double changeAmount = 0;
    QString currency;
    QString customerId;
    QList<POSSyncPaymentInputModel> payments;
    QList<POSSyncItemInputModel> items;
    double grandTotalDiscountPercentage = 0;
    double grandTotalDiscountValue = 0;
    std::optional<bool> bypassGrandTotalDiscountValidations;
    std::optional<QString> notes;
    std::optional<bool> needsReview;

    // Throws std::invalid_argument when the local id, currency, customer, a payment method or a line id is absent.
    [[nodiscard]] static POSSyncTransactionInputModel fromDomainModel(const POSTransaction &transaction);
    [[nodiscard]] JsonWriter toJson() const;
};
