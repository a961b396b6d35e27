#pragma once

#include "pos_v3/database/entities/pos_payment_entry_receipt_entity.h"
#include "pos_v3/database/sql_connection.h"

#include <vector>

// The receipts of payment entries that no screen printed, one row per local id. Every operation
// runs inside the caller's transaction.
class POSPaymentEntryReceiptDAO
{
public:
    // Creates the table where it is missing; run at every open, after the schema is in place.
    static void ensureTable(SqlConnection &connection);

    // A receipt kept already for the local id is replaced.
    static void keep(SqlConnection &connection, const POSPaymentEntryReceiptEntity &row);
    static void remove(SqlConnection &connection, const QString &localId);
    // The user's receipts, in the order they were kept.
    static std::vector<POSPaymentEntryReceiptEntity> ofUser(SqlConnection &connection, const QString &userId);
};
