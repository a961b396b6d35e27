#pragma once

#include "pos_v3/database/entities/pos_payment_entry_send_entity.h"
#include "pos_v3/database/sql_connection.h"

#include <optional>
#include <vector>

// The payment entries the till recorded, one row per local id, so that what is still to send is
// written in the same database transaction as the entry's row. Every operation runs inside the
// caller's transaction.
class POSPaymentEntrySendDAO
{
public:
    // Creates the table where it is missing; run at every open, after the schema is in place. The
    // file keeps its version and the file format's tables, so an older app still opens it.
    static void ensureTable(SqlConnection &connection);

    static std::optional<POSPaymentEntrySendEntity> get(SqlConnection &connection, const QString &localId);
    // Fails on a local id already held.
    static void insert(SqlConnection &connection, const POSPaymentEntrySendEntity &row);
    static void markSent(SqlConnection &connection, const QString &localId);
    static void remove(SqlConnection &connection, const QString &localId);
    // The user's entries the service is not known to have, in the order they were recorded.
    static std::vector<POSPaymentEntrySendEntity> unsent(SqlConnection &connection, const QString &userId);
    // Whether some local id already holds this entry row.
    static bool holdsEntryRow(SqlConnection &connection, qint64 dbPaymentEntryId);
};
