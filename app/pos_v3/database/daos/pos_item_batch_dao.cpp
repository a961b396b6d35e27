/*
 * Reads item batches by id, by a list of ids, or by item and part of the id; the upsert comes from
 * the base class.
 */
#include "pos_item_batch_dao.h"

QCoro::Task<std::optional<POSItemBatchEntity>> POSItemBatchDAO::getById(QString batchId)
{
    return queryOne<POSItemBatchEntity>(QStringLiteral("SELECT * FROM POSItemBatchEntity WHERE batchId = ?1"), {batchId});
}

std::vector<POSItemBatchEntity> POSItemBatchDAO::getBatches(SqlConnection &connection, const QStringList &batchIds)
{
    // One placeholder per id, numbered from 1 to match the order of the bound values; an empty
    // list matches no row.
    return connection.query<POSItemBatchEntity>(
        QStringLiteral("SELECT * FROM POSItemBatchEntity WHERE batchId IN (%1)").arg(numberedPlaceholders(batchIds.size(), 1)),
        SqlParams(batchIds.cbegin(), batchIds.cend()));
}

QCoro::Task<std::vector<POSItemBatchEntity>> POSItemBatchDAO::getBatches(QStringList batchIds)
{
    return database().run([batchIds](SqlConnection &connection) { return getBatches(connection, batchIds); });
}

QCoro::Task<std::vector<POSItemBatchEntity>> POSItemBatchDAO::getBatchesByItemCode(QString itemCode, QString batchText)
{
    // Date() is SQLite's current day in UTC, so a batch expiring on that day still counts. An
    // empty batchText matches every batch id of the item.
    return query<POSItemBatchEntity>(
        QStringLiteral("SELECT * FROM POSItemBatchEntity WHERE itemCode = ?1 AND batchId LIKE '%' || ?2 || '%' "
                       "AND (expiryDate >= Date() OR expiryDate IS NULL)"),
        {itemCode, batchText});
}
