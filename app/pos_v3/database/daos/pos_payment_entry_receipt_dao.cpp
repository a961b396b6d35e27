/*
 * Keeps receipts in a table keyed by localId, from which they are read back per user and removed
 * one by one.
 */
#include "pos_payment_entry_receipt_dao.h"

void POSPaymentEntryReceiptDAO::ensureTable(SqlConnection &connection)
{
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS `%1` (`localId` TEXT NOT NULL PRIMARY KEY, "
                                      "`userId` TEXT NOT NULL, `receipt` TEXT NOT NULL)")
                           .arg(QLatin1String(POSPaymentEntryReceiptEntity::tableName)));
}

void POSPaymentEntryReceiptDAO::keep(SqlConnection &connection, const POSPaymentEntryReceiptEntity &row)
{
    // Replacing deletes the old row and inserts a new one, so a receipt kept again moves to the
    // end of ofUser's rowid order.
    connection.insert(row, OnConflict::Replace);
}

void POSPaymentEntryReceiptDAO::remove(SqlConnection &connection, const QString &localId)
{
    connection.execute(QStringLiteral("DELETE FROM vendora_payment_entry_receipts WHERE localId = ?1"), {localId});
}

std::vector<POSPaymentEntryReceiptEntity> POSPaymentEntryReceiptDAO::ofUser(SqlConnection &connection, const QString &userId)
{
    // NOCASE makes user ids that differ only in ASCII letter case count as one user.
    return connection.query<POSPaymentEntryReceiptEntity>(
        QStringLiteral("SELECT * FROM vendora_payment_entry_receipts WHERE userId = ?1 COLLATE NOCASE ORDER BY rowid"), {userId});
}
