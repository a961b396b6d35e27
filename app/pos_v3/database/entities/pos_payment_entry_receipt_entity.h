#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <tuple>

// The receipt of a payment entry the service took when no screen waited for its answer any more
// (its screen had closed, or the till had restarted), kept until it is printed. A table of the
// till's own beside the file format's.
struct POSPaymentEntryReceiptEntity
{
    QString localId;
    // The cashier who took the entry.
    QString userId;
    // The service's HTML.
    QString receipt;

    // The prefix of the till's own objects (POSQueryIndexes::namePrefix) keeps it apart from the file format's tables.
    static constexpr const char *tableName = "vendora_payment_entry_receipts";
    static auto columns()
    {
        return std::make_tuple(
            column("localId", &POSPaymentEntryReceiptEntity::localId),
            column("userId", &POSPaymentEntryReceiptEntity::userId),
            column("receipt", &POSPaymentEntryReceiptEntity::receipt));
    }
    static QStringList keyColumns() { return {QStringLiteral("localId")}; }
};
