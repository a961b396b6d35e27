#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_batch_entity.h"

#include <QStringList>

// Batches of items with their stock: lookups, the unexpired batches of an item and upserts by batch id.
class POSItemBatchDAO : public POSEntityDAO<POSItemBatchEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;

    // More than one row with that batch id fails the call.
    static std::optional<POSItemBatchEntity> getById(SqlConnection &connection, const QString &batchId);
    QCoro::Task<std::optional<POSItemBatchEntity>> getById(QString batchId);

    static std::vector<POSItemBatchEntity> getBatches(SqlConnection &connection, const QStringList &batchIds);
    QCoro::Task<std::vector<POSItemBatchEntity>> getBatches(QStringList batchIds);

    // Batches of the item whose id contains the text (LIKE: case-insensitive for ASCII, "%" and "_" are
    // wildcards) and that expire today or later, or never.
    QCoro::Task<std::vector<POSItemBatchEntity>> getBatchesByItemCode(QString itemCode, QString batchText);

    // Upserts by batchId; the entity takes over the stored row's dbId.
    static void insertOrUpdate(SqlConnection &connection, POSItemBatchEntity &entity);
    QCoro::Task<> insertOrUpdate(POSItemBatchEntity entity);

    // Upserts the list in order, all in one transaction: one failing row keeps none of them.
    static void saveEntities(SqlConnection &connection, std::vector<POSItemBatchEntity> &entities);
    QCoro::Task<> saveEntities(std::vector<POSItemBatchEntity> entities);
};
