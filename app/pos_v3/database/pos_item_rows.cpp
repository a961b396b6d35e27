#include "pos_item_rows.h"

#include <stdexcept>

namespace POSItemRows {

namespace {

const QString &required(const std::optional<QString> &text, const char *what)
{
    if (!text)
        throw std::invalid_argument(std::string("An item cannot be stored without ") + what + ".");
    return *text;
}

} // namespace

POSItemEntity fromItem(const POSItem &item)
{
    POSItemEntity row;
    row.itemCode = required(item.id, "its code");
    row.itemTitle = required(item.title, "its title");
    row.itemGroupId = required(item.itemGroup.id, "its group");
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
    item.itemGroup = LocalizedObject(row.itemGroupId, row.itemGroupId);
    item.priceListRate = row.priceListRate;
    item.imageUrl = row.imageUrl;
    item.maxAllowedDiscountPercent = row.maxAllowedDiscountPercent;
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
    row.itemCode = itemCode;
    row.id = tax.id;
    row.rate = tax.rate;
    return row;
}

ItemTax toTax(const ItemTaxEntity &row)
{
    return ItemTax{row.id, row.rate, row.itemCode};
}

DrugInfoEntity fromDrugInfo(const POSItem &item)
{
    DrugInfoEntity row;
    row.itemCode = required(item.id, "its code");
    if (!item.drugInfo)
        return row;
    const ItemDrugInfo &info = *item.drugInfo;
    row.manufacturingType = info.manufacturingType;
    row.manufacturingCompany = info.manufacturingCompany;
    row.keywords = info.keywords;
    row.warnings = info.warnings;
    row.notes = info.notes;
    row.fastMovingItem = info.fastMovingItem;
    row.refrigeratorClass = info.refrigeratorClass;
    row.shortageItem = info.shortageItem;
    row.genericName = info.genericName;
    row.company1 = info.company1;
    row.country1 = info.country1;
    row.company2 = info.company2;
    row.country2 = info.country2;
    row.drugRegistrationNumber = info.drugRegistrationNumber;
    row.storageTemperature = info.storageTemperature;
    row.activeIngredientsCsv = info.activeIngredientsCsv;
    row.contractingClassification = info.contractingClassification;
    row.contractingBlockClassification = info.contractingBlockClassification;
    row.narcoticDrugsClassification = info.narcoticDrugsClassification;
    row.arabicName = info.arabicName;
    row.drugRegistrationYear = info.drugRegistrationYear;
    row.shapeType = info.shapeType;
    return row;
}

ItemDrugInfo toDrugInfo(const DrugInfoEntity &row, QStringList activeIngredients)
{
    ItemDrugInfo info;
    info.manufacturingType = row.manufacturingType;
    info.manufacturingCompany = row.manufacturingCompany;
    info.keywords = row.keywords;
    info.warnings = row.warnings;
    info.notes = row.notes;
    info.fastMovingItem = row.fastMovingItem;
    info.refrigeratorClass = row.refrigeratorClass;
    info.shortageItem = row.shortageItem;
    info.genericName = row.genericName;
    info.company1 = row.company1;
    info.country1 = row.country1;
    info.company2 = row.company2;
    info.country2 = row.country2;
    info.drugRegistrationNumber = row.drugRegistrationNumber;
    info.storageTemperature = row.storageTemperature;
    info.activeIngredientsCsv = row.activeIngredientsCsv;
    info.contractingClassification = row.contractingClassification;
    info.contractingBlockClassification = row.contractingBlockClassification;
    info.narcoticDrugsClassification = row.narcoticDrugsClassification;
    info.activeIngredients = std::move(activeIngredients);
    info.arabicName = row.arabicName;
    info.drugRegistrationYear = row.drugRegistrationYear;
    info.shapeType = row.shapeType;
    return info;
}

POSItemBarcodeEntity fromBarcode(const QString &barcode, const QString &itemCode)
{
    POSItemBarcodeEntity row;
    row.barcode = barcode;
    row.itemCode = itemCode;
    return row;
}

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
    row.batchId = price.batchNumber;
    row.unitOfMeasurement = price.uom;
    row.id = price.id;
    return row;
}

ItemPrice toPrice(const POSItemPriceEntity &row)
{
    ItemPrice price;
    price.id = row.id;
    price.itemCode = row.itemCode;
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
    row.status = serial.status;
    return row;
}

POSSerial toSerial(const POSItemSerialEntity &row)
{
    return POSSerial{row.serialNumber, row.itemCode, row.batchNumber, row.status};
}

} // namespace POSItemRows
