/*
 * Reads and writes the lines of a stored sale through a given connection; the coroutine overload
 * hands the same read to the database object.
 */
#include "pos_transaction_item_dao.h"

qint64 POSTransactionItemDAO::insert(SqlConnection &connection, const POSTransactionItemEntity &row)
{
    return connection.insert(row);
}

std::vector<POSTransactionItemEntity> POSTransactionItemDAO::getItemsByTransactionId(SqlConnection &connection,
                                                                                     qint64 dbTransactionId)
{
    // There is no ORDER BY, so callers can't rely on line order.
    return connection.query<POSTransactionItemEntity>(
        QStringLiteral("SELECT * FROM POSTransactionItemEntity WHERE dbTransactionId = ?1"), {dbTransactionId});
}

QCoro::Task<std::vector<POSTransactionItemEntity>> POSTransactionItemDAO::getItemsByTransactionId(qint64 dbTransactionId)
{
    // The id is captured by value because the job may outlive this call.
    return database().run([dbTransactionId](SqlConnection &connection) {
        return getItemsByTransactionId(connection, dbTransactionId);
    });
}
