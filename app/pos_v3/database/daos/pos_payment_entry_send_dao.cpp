/*
 * Follows each payment entry from recording to delivery by its localId. insert stores the request
 * beside the id of the entry's row, unsent lists what is still to go, and markSent sets a flag but
 * leaves the row, which holds its entry row until remove.
 */
#include "pos_payment_entry_send_dao.h"

void POSPaymentEntrySendDAO::ensureTable(SqlConnection &connection)
{
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS `%1` (`localId` TEXT NOT NULL PRIMARY KEY, "
                                      "`dbPaymentEntryId` INTEGER NOT NULL, `userId` TEXT NOT NULL, `request` TEXT NOT NULL, "
                                      "`isSent` INTEGER NOT NULL)")
                           .arg(QLatin1String(POSPaymentEntrySendEntity::tableName)));
}

std::optional<POSPaymentEntrySendEntity> POSPaymentEntrySendDAO::get(SqlConnection &connection, const QString &localId)
{
    return connection.queryOne<POSPaymentEntrySendEntity>(QStringLiteral("SELECT * FROM vendora_payment_entry_sends WHERE localId = ?1"),
                                                          {localId});
}

void POSPaymentEntrySendDAO::insert(SqlConnection &connection, const POSPaymentEntrySendEntity &row)
{
    connection.insert(row);
}

void POSPaymentEntrySendDAO::markSent(SqlConnection &connection, const QString &localId)
{
    // The row stays after sending because holdsEntryRow, like the search for an unheld entry,
    // looks at rows whatever their isSent; deleting it here would make its entry row look free.
    connection.execute(QStringLiteral("UPDATE vendora_payment_entry_sends SET isSent = 1 WHERE localId = ?1"), {localId});
}

void POSPaymentEntrySendDAO::remove(SqlConnection &connection, const QString &localId)
{
    connection.execute(QStringLiteral("DELETE FROM vendora_payment_entry_sends WHERE localId = ?1"), {localId});
}

std::vector<POSPaymentEntrySendEntity> POSPaymentEntrySendDAO::unsent(SqlConnection &connection, const QString &userId)
{
    return connection.query<POSPaymentEntrySendEntity>(
        QStringLiteral("SELECT * FROM vendora_payment_entry_sends WHERE isSent = 0 AND userId = ?1 COLLATE NOCASE ORDER BY rowid"),
        {userId});
}

bool POSPaymentEntrySendDAO::holdsEntryRow(SqlConnection &connection, qint64 dbPaymentEntryId)
{
    // dbPaymentEntryId has no unique constraint in this table, so the count may exceed 1 and the
    // test is for anything but 0.
    return connection.queryInteger(QStringLiteral("SELECT count(*) FROM vendora_payment_entry_sends WHERE dbPaymentEntryId = ?1"),
                                   {dbPaymentEntryId})
               .value_or(0)
           != 0;
}
