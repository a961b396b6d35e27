/*
 * Upserts the ingredients of drug items: stored rows are searched by item code, then matched on
 * item code and ingredient together.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_drug_item_active_ingredient_entity.h"

// Active ingredients of drug items, keyed by item code and ingredient.
class POSDrugItemActiveIngredientDAO
    : public POSKeyedUpsertDAO<POSDrugItemActiveIngredientEntity, POSDrugItemActiveIngredientDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("itemCode"); }
    static QString lookupValue(const POSDrugItemActiveIngredientEntity &row) { return row.itemCode; }
    static QString keyOf(const POSDrugItemActiveIngredientEntity &row)
    {
        // An item with two ingredients keeps two rows; with the item code alone as key, the second
        // would overwrite the first.
        return row.itemCode + QChar(0x1f) + row.drugActiveIngredient;
    }
};
