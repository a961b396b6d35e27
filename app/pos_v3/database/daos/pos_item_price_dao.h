#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_price_entity.h"

// Prices of items per price list, unit, batch and customer, one row per price id.
class POSItemPriceDAO : public POSKeyedUpsertDAO<POSItemPriceEntity, POSItemPriceDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("id"); }
    static QString lookupValue(const POSItemPriceEntity &row) { return row.id; }
    static QString keyOf(const POSItemPriceEntity &row) { return row.id; }

    // The first price of the item for that batch; a price without batch never matches.
    QCoro::Task<std::optional<POSItemPriceEntity>> getItemPrice(QString itemCode, QString batchId)
    {
        return queryOne<POSItemPriceEntity>(
            QStringLiteral("SELECT * FROM POSItemPriceEntity WHERE itemCode = ?1 AND batchId = ?2 LIMIT 1"),
            {itemCode, batchId});
    }
};
