/*
 * Copies item records field by field into database rows and back, without running any SQL itself.
 * An item is spread over several rows: fromItem fills the main one, while taxes, barcodes, units,
 * drug details and ingredients have converters of their own, and toItem takes these parts back
 * already converted. Each assignment is written out, so a new field has to be added in every
 * direction that should carry it, or it is silently dropped.
 */
#include "pos_item_rows.h"
#include "pos_v3/database/required_text.h"

#include <stdexcept>

namespace POSItemRows {

namespace {

// The drug details and their row share every field but the ingredients, under the same names.
template<typename From, typename To>
void copyDrugFields(const From &from, To &to)
{
    // From and To swap roles between fromDrugInfo and toDrugInfo, so a line added here serves both
    // directions and needs the same field name on both sides.
    to.manufacturingType = from.manufacturingType;
    to.manufacturingCompany = from.manufacturingCompany;
    to.keywords = from.keywords;
    to.warnings = from.warnings;
    to.notes = from.notes;
    to.fastMovingItem = from.fastMovingItem;
    to.refrigeratorClass = from.refrigeratorClass;
    to.shortageItem = from.shortageItem;
    to.genericName = from.genericName;
    to.company1 = from.company1;
    to.country1 = from.country1;
    to.company2 = from.company2;
    to.country2 = from.country2;
    to.drugRegistrationNumber = from.drugRegistrationNumber;
    to.storageTemperature = from.storageTemperature;
    // Carried as plain text: it is neither built from the activeIngredients list nor split into
    // it.
    to.activeIngredientsCsv = from.activeIngredientsCsv;
    to.contractingClassification = from.contractingClassification;
    to.contractingBlockClassification = from.contractingBlockClassification;
    to.narcoticDrugsClassification = from.narcoticDrugsClassification;
    to.arabicName = from.arabicName;
    to.drugRegistrationYear = from.drugRegistrationYear;
    to.shapeType = from.shapeType;
}

} // namespace

POSItemEntity fromItem(const POSItem &item)
{
    POSItemEntity row;
    row.itemCode = requiredText(item.id, "An item", "its code");
    row.itemTitle = requiredText(item.title, "An item", "its title");
    // Only the group's id is stored, so its title cannot be restored from this row.
    row.itemGroupId = requiredText(item.itemGroup.id, "An item", "its group");
    row.isBatchRequired = item.isBatchRequired;
    row.isSerialRequired = item.isSerialRequired;
    row.maxAllowedQuantityForSales = item.maxAllowedQtyPerTransaction;
    row.maxAllowedDiscountPercent = item.maxAllowedDiscountPercent;
    row.priceListRate = item.priceListRate;
    row.quantity = item.quantity;
    row.defaultUOM = item.defaultUOM;
    row.description = item.description;
    row.imageUrl = item.imageUrl;
    return row;
}

POSItem toItem(const POSItemEntity &row, QList<ItemTax> taxes, QStringList barcodes,
               std::optional<ItemDrugInfo> drugInfo, QList<ItemUnitOfMeasurement> uoms)
{
    POSItem item(row.itemCode, row.itemTitle);
    // A group with id "G1" and title "Drinks" therefore comes back as "G1" titled "G1".
    item.itemGroup = LocalizedObject(row.itemGroupId, row.itemGroupId);
    item.priceListRate = row.priceListRate;
    item.imageUrl = row.imageUrl;
    item.maxAllowedDiscountPercent = row.maxAllowedDiscountPercent;
    // The lists and drug details are by-value parameters moved into the item, so a caller passing
    // temporaries pays for no deep copy.
    item.barcodes = std::move(barcodes);
    item.taxes = std::move(taxes);
    item.uoms = std::move(uoms);
    item.defaultUOM = row.defaultUOM;
    item.maxAllowedQtyPerTransaction = row.maxAllowedQuantityForSales;
    item.quantity = row.quantity;
    item.isBatchRequired = row.isBatchRequired;
    item.isSerialRequired = row.isSerialRequired;
    item.drugInfo = std::move(drugInfo);
    item.description = row.description;
    return item;
}

ItemTaxEntity fromTax(const ItemTax &tax, const QString &itemCode)
{
    ItemTaxEntity row;
    // The code passed in is stored, whatever item code the tax itself carries.
    row.itemCode = itemCode;
    row.id = tax.id;
    row.rate = tax.rate;
    return row;
}

ItemTax toTax(const ItemTaxEntity &row)
{
    // Filled by position, so the order must follow ItemTax's members.
    return ItemTax{row.id, row.rate, row.itemCode};
}

DrugInfoEntity fromDrugInfo(const POSItem &item)
{
    DrugInfoEntity row;
    row.itemCode = requiredText(item.id, "An item", "its code");
    // The code is checked even without details. Reading such a row back through toDrugInfo gives a
    // details object, not an absent one, so the difference is lost.
    if (!item.drugInfo)
        return row;
    copyDrugFields(*item.drugInfo, row);
    return row;
}

ItemDrugInfo toDrugInfo(const DrugInfoEntity &row, QStringList activeIngredients)
{
    ItemDrugInfo info;
    copyDrugFields(row, info);
    info.activeIngredients = std::move(activeIngredients);
    return info;
}

POSItemBarcodeEntity fromBarcode(const QString &barcode, const QString &itemCode)
{
    POSItemBarcodeEntity row;
    row.barcode = barcode;
    row.itemCode = itemCode;
    return row;
}

// One row per ingredient: an item with three ingredients takes three calls with the same code.
POSDrugItemActiveIngredientEntity fromIngredient(const QString &itemCode, const QString &ingredient)
{
    POSDrugItemActiveIngredientEntity row;
    row.itemCode = itemCode;
    row.drugActiveIngredient = ingredient;
    return row;
}

POSItemUnitOfMeasurementEntity fromUnit(const ItemUnitOfMeasurement &unit)
{
    POSItemUnitOfMeasurementEntity row;
    // Unlike a barcode, a unit brings its own item code, which must be set beforehand.
    row.itemCode = unit.itemCode;
    row.unitOfMeasurement = unit.uom;
    row.conversionFactor = unit.conversionFactor;
    return row;
}

ItemUnitOfMeasurement toUnit(const POSItemUnitOfMeasurementEntity &row)
{
    return ItemUnitOfMeasurement{row.itemCode, row.unitOfMeasurement, row.conversionFactor};
}

POSItemPriceEntity fromPrice(const ItemPrice &price)
{
    POSItemPriceEntity row;
    row.itemCode = price.itemCode;
    row.rate = price.priceListRate;
    row.priceList = price.priceList;
    row.currency = price.currency;
    // The row names three fields differently: batchNumber becomes batchId, uom becomes
    // unitOfMeasurement and priceListRate becomes rate.
    row.batchId = price.batchNumber;
    row.unitOfMeasurement = price.uom;
    row.id = price.id;
    return row;
}

// Undoes fromPrice field for field, batch number and unit included.
ItemPrice toPrice(const POSItemPriceEntity &row)
{
    ItemPrice price;
    price.id = row.id;
    price.itemCode = row.itemCode;
    price.batchNumber = row.batchId;
    price.uom = row.unitOfMeasurement;
    price.currency = row.currency;
    price.priceListRate = row.rate;
    price.priceList = row.priceList;
    return price;
}

POSItemBatchEntity fromBatch(const POSBatch &batch)
{
    POSItemBatchEntity row;
    row.batchId = batch.batchId;
    row.itemCode = batch.itemCode;
    row.productionDate = batch.productionDate;
    // The item search passes a batch whose expiry is absent or not before SQLite's Date().
    row.expiryDate = batch.expiryDate;
    row.batchQty = batch.batchQty;
    return row;
}

POSItemSerialEntity fromSerial(const POSSerial &serial)
{
    POSItemSerialEntity row;
    row.serialNumber = serial.serialNumber;
    row.itemCode = serial.itemCode;
    row.batchNumber = serial.batchNumber;
    // Stored unchanged, and the item search compares it with 'Active': a sale accepts that or an
    // absent status, a return any other text.
    row.status = serial.status;
    return row;
}

POSSerial toSerial(const POSItemSerialEntity &row)
{
    // Also by position: swapping two members of the same type would still compile and mix up their
    // values.
    return POSSerial{row.serialNumber, row.itemCode, row.batchNumber, row.status};
}

} // namespace POSItemRows
