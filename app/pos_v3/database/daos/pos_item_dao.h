/*
 * Upserts catalogue items by item code and finds one by its code or through the barcode table.
 * Both reads are static and take the caller's connection, so they can run inside a transaction
 * that is already open.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_entity.h"

// Catalogue items, keyed by item code.
class POSItemDAO : public POSKeyedUpsertDAO<POSItemEntity, POSItemDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("itemCode"); }
    static QString lookupValue(const POSItemEntity &row) { return row.itemCode; }
    static QString keyOf(const POSItemEntity &row) { return row.itemCode; }

    static std::optional<POSItemEntity> byId(SqlConnection &connection, const QString &itemCode)
    {
        // There is no LIMIT here, so two stored rows with the code fail the call.
        return connection.queryOne<POSItemEntity>(QStringLiteral("SELECT * FROM POSItemEntity WHERE itemCode = ?1"), {itemCode});
    }

    // Exact and case-sensitive; when several items share the barcode the first found wins.
    static std::optional<POSItemEntity> itemByBarcode(SqlConnection &connection, const QString &barcode)
    {
        // The join skips barcodes whose item is not stored, and LIMIT 1 keeps a shared barcode
        // from failing queryOne.
        return connection.queryOne<POSItemEntity>(QStringLiteral("SELECT e.* FROM POSItemEntity AS e JOIN POSItemBarcodeEntity AS b "
                                                                 "ON e.itemCode = b.itemCode WHERE b.barcode = ?1 LIMIT 1"),
                                                  {barcode});
    }
};
