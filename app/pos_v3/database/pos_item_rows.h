#pragma once

#include "pos_v3/database/entities/drug_info_entity.h"
#include "pos_v3/database/entities/item_tax_entity.h"
#include "pos_v3/database/entities/pos_drug_item_active_ingredient_entity.h"
#include "pos_v3/database/entities/pos_item_barcode_entity.h"
#include "pos_v3/database/entities/pos_item_batch_entity.h"
#include "pos_v3/database/entities/pos_item_entity.h"
#include "pos_v3/database/entities/pos_item_price_entity.h"
#include "pos_v3/database/entities/pos_item_serial_entity.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"
#include "pos_v3/database/pos_batch.h"
#include "pos_v3/models/item_price.h"
#include "pos_v3/models/pos_item.h"
#include "pos_v3/models/pos_serial.h"

// Conversions between the item records and their stored rows.
namespace POSItemRows {

// Needs the item's id, title and group id; the per-sale cap goes to maxAllowedQuantityForSales.
[[nodiscard]] POSItemEntity fromItem(const POSItem &item);
// The group carries its id as title; the lists and the drug details are the caller's.
[[nodiscard]] POSItem toItem(const POSItemEntity &row, QList<ItemTax> taxes, QStringList barcodes,
                             std::optional<ItemDrugInfo> drugInfo, QList<ItemUnitOfMeasurement> uoms);

[[nodiscard]] ItemTaxEntity fromTax(const ItemTax &tax, const QString &itemCode);
[[nodiscard]] ItemTax toTax(const ItemTaxEntity &row);

// An item without details gets a row with its flags clear, 0 as temperature and no texts.
[[nodiscard]] DrugInfoEntity fromDrugInfo(const POSItem &item);
[[nodiscard]] ItemDrugInfo toDrugInfo(const DrugInfoEntity &row, QStringList activeIngredients);

[[nodiscard]] POSItemBarcodeEntity fromBarcode(const QString &barcode, const QString &itemCode);
[[nodiscard]] POSDrugItemActiveIngredientEntity fromIngredient(const QString &itemCode, const QString &ingredient);

[[nodiscard]] POSItemUnitOfMeasurementEntity fromUnit(const ItemUnitOfMeasurement &unit);
[[nodiscard]] ItemUnitOfMeasurement toUnit(const POSItemUnitOfMeasurementEntity &row);

[[nodiscard]] POSItemPriceEntity fromPrice(const ItemPrice &price);
// Batch and unit are not carried back.
[[nodiscard]] ItemPrice toPrice(const POSItemPriceEntity &row);

[[nodiscard]] POSItemBatchEntity fromBatch(const POSBatch &batch);

[[nodiscard]] POSItemSerialEntity fromSerial(const POSSerial &serial);
[[nodiscard]] POSSerial toSerial(const POSItemSerialEntity &row);

} // namespace POSItemRows
