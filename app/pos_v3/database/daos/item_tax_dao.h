/*
 * Upserts item taxes, searching by item code and telling an item's taxes apart by their id.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/item_tax_entity.h"

// Taxes of items, one row per item and tax.
class ItemTaxDAO : public POSKeyedUpsertDAO<ItemTaxEntity, ItemTaxDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("itemCode"); }
    static QString lookupValue(const ItemTaxEntity &row) { return row.itemCode; }
    // Without the separator, item "A1" with id "2" and item "A" with id "12" would share the key
    // "A12".
    static QString keyOf(const ItemTaxEntity &row) { return row.itemCode + QChar(0x1f) + row.id; }
};
