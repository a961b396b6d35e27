#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_batch_entity.h"

#include <QStringList>

// Batches of items with their stock: lookups, the unexpired batches of an item and upserts by batch id.
class POSItemBatchDAO : public POSKeyedUpsertDAO<POSItemBatchEntity, POSItemBatchDAO, StoredDuplicates::Fail>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("batchId"); }
    static QString lookupValue(const POSItemBatchEntity &row) { return row.batchId; }
    static QString keyOf(const POSItemBatchEntity &row) { return row.batchId; }

    // More than one row with that batch id fails the call.
    QCoro::Task<std::optional<POSItemBatchEntity>> getById(QString batchId);

    static std::vector<POSItemBatchEntity> getBatches(SqlConnection &connection, const QStringList &batchIds);
    QCoro::Task<std::vector<POSItemBatchEntity>> getBatches(QStringList batchIds);

    // Batches of the item whose id contains the text (LIKE: case-insensitive for ASCII, "%" and "_" are
    // wildcards) and that expire today or later, or never.
    QCoro::Task<std::vector<POSItemBatchEntity>> getBatchesByItemCode(QString itemCode, QString batchText);
};
