/*
 * Upserts one pharmacy row per item: the item code is both the column searched and the whole key,
 * so saving an item again rewrites its row.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/drug_info_entity.h"

// Pharmacy details of items, keyed by item code.
class DrugInfoDAO : public POSKeyedUpsertDAO<DrugInfoEntity, DrugInfoDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("itemCode"); }
    static QString lookupValue(const DrugInfoEntity &row) { return row.itemCode; }
    static QString keyOf(const DrugInfoEntity &row) { return row.itemCode; }
};
