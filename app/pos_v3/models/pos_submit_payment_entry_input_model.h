#pragma once

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/pos_payment_mode.h"

#include <QList>
#include <QString>

#include <optional>

// The part of an entry allocated to one unpaid invoice.
struct POSAllocatedAmountInputModel
{
    QString salesInvoiceId;
    double allocatedAmount = 0;

    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] static POSAllocatedAmountInputModel fromJson(const JsonReader &json);
};

// Body of a payment-entry submission.
struct POSSubmitPaymentEntryInputModel
{
    QString posProfileId;
    QString modeOfPayment;
    QString customerId;
    POSPaymentMode mode = POSPaymentMode::Receive;
    double totalAmount = 0;
    QString referenceNumber;
    // ISO-8601 date-time.
    QString referenceDate;
    // Null for a deposit without that dimension chosen, "" for an allocated entry.
    std::optional<QString> projectId = QString();
    std::optional<QString> costCenterId = QString();
    QString openShiftId;
    QList<POSAllocatedAmountInputModel> salesInvoices;
    // The same for every attempt at one entry: the service records a retried entry once.
    std::optional<QString> localId;

    [[nodiscard]] JsonWriter toJson() const;
    // Reads what toJson wrote.
    [[nodiscard]] static POSSubmitPaymentEntryInputModel fromJson(const JsonReader &json);
};
