#include "pos_item_batch_dao.h"

QCoro::Task<std::optional<POSItemBatchEntity>> POSItemBatchDAO::getById(QString batchId)
{
    return database().run([batchId](SqlConnection &connection) { return findByKey(connection, batchId); });
}

std::vector<POSItemBatchEntity> POSItemBatchDAO::getBatches(SqlConnection &connection, const QStringList &batchIds)
{
    QStringList placeholders;
    SqlParams params;
    for (const QString &batchId : batchIds) {
        params.emplace_back(batchId);
        placeholders << QLatin1Char('?') + QString::number(params.size());
    }
    return connection.query<POSItemBatchEntity>(
        QStringLiteral("SELECT * FROM POSItemBatchEntity WHERE batchId IN (%1)").arg(placeholders.join(QLatin1Char(','))),
        params);
}

QCoro::Task<std::vector<POSItemBatchEntity>> POSItemBatchDAO::getBatches(QStringList batchIds)
{
    return database().run([batchIds](SqlConnection &connection) { return getBatches(connection, batchIds); });
}

QCoro::Task<std::vector<POSItemBatchEntity>> POSItemBatchDAO::getBatchesByItemCode(QString itemCode, QString batchText)
{
    return query<POSItemBatchEntity>(
        QStringLiteral("SELECT * FROM POSItemBatchEntity WHERE itemCode = ?1 AND batchId LIKE '%' || ?2 || '%' "
                       "AND (expiryDate >= Date() OR expiryDate IS NULL)"),
        {itemCode, batchText});
}
