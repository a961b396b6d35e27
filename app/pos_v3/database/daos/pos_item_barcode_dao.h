/*
 * Upserts item barcodes, searching stored rows by item code and matching them on barcode plus
 * item.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_barcode_entity.h"

// Barcodes of items, one row per barcode and item.
class POSItemBarcodeDAO : public POSKeyedUpsertDAO<POSItemBarcodeEntity, POSItemBarcodeDAO>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("itemCode"); }
    static QString lookupValue(const POSItemBarcodeEntity &row) { return row.itemCode; }
    // One barcode saved for two items gives two keys, so both rows stay; POSItemDAO::itemByBarcode
    // then has to pick one.
    static QString keyOf(const POSItemBarcodeEntity &row) { return row.barcode + QChar(0x1f) + row.itemCode; }
};
