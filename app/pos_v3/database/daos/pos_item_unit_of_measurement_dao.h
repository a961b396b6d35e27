/*
 * Upserts the units of items and reads either one unit of an item or all of them. Saving searches
 * stored rows by item code and matches them on unit plus item, so an item can hold several units
 * and a unit can serve many items.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"

// Units of measure of items with their conversion factors, one row per unit and item.
class POSItemUnitOfMeasurementDAO
    : public POSKeyedUpsertDAO<POSItemUnitOfMeasurementEntity, POSItemUnitOfMeasurementDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("itemCode"); }
    static QString lookupValue(const POSItemUnitOfMeasurementEntity &row) { return row.itemCode; }
    static QString keyOf(const POSItemUnitOfMeasurementEntity &row)
    {
        // Items A and B both sold in "Box" get different keys, so each keeps its own conversion
        // factor.
        return row.unitOfMeasurement + QChar(0x1f) + row.itemCode;
    }

    // The first stored row of that unit and item.
    QCoro::Task<std::optional<POSItemUnitOfMeasurementEntity>> getUomByItemCode(QString unitName, QString itemCode)
    {
        // No match gives an empty optional, and LIMIT 1 keeps a repeated pair from failing the
        // call.
        return queryOne<POSItemUnitOfMeasurementEntity>(
            QStringLiteral("SELECT * FROM POSItemUnitOfMeasurementEntity WHERE unitOfMeasurement = ?1 "
                           "AND itemCode = ?2 LIMIT 1"),
            {unitName, itemCode});
    }

    QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> getByItemCode(QString itemCode)
    {
        return query<POSItemUnitOfMeasurementEntity>(
            QStringLiteral("SELECT * FROM POSItemUnitOfMeasurementEntity WHERE itemCode = ?1"), {itemCode});
    }
};
