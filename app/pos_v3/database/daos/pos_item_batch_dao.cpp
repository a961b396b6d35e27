#include "pos_item_batch_dao.h"

namespace {

const QString selectById = QStringLiteral("SELECT * FROM POSItemBatchEntity WHERE batchId = ?1");

} // namespace

std::optional<POSItemBatchEntity> POSItemBatchDAO::getById(SqlConnection &connection, const QString &batchId)
{
    return connection.queryOne<POSItemBatchEntity>(selectById, {batchId});
}

QCoro::Task<std::optional<POSItemBatchEntity>> POSItemBatchDAO::getById(QString batchId)
{
    return database().run([batchId](SqlConnection &connection) { return getById(connection, batchId); });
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

void POSItemBatchDAO::insertOrUpdate(SqlConnection &connection, POSItemBatchEntity &entity)
{
    upsertBy(connection, entity, selectById, entity.batchId);
}

QCoro::Task<> POSItemBatchDAO::insertOrUpdate(POSItemBatchEntity entity)
{
    return database().run(
        [entity = std::move(entity)](SqlConnection &connection) mutable { insertOrUpdate(connection, entity); });
}

void POSItemBatchDAO::saveEntities(SqlConnection &connection, std::vector<POSItemBatchEntity> &entities)
{
    connection.transaction([&entities](SqlConnection &inTransaction) {
        for (POSItemBatchEntity &entity : entities)
            insertOrUpdate(inTransaction, entity);
    });
}

QCoro::Task<> POSItemBatchDAO::saveEntities(std::vector<POSItemBatchEntity> entities)
{
    return database().run(
        [entities = std::move(entities)](SqlConnection &connection) mutable { saveEntities(connection, entities); });
}
