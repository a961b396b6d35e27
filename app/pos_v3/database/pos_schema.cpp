/*
 * Holds the SQL that builds a new SQLite store for sales and their master data, and runs it on a
 * connection. The statement functions take no input and share no state: create asks each for its
 * text, joins the answers into one list and passes them to the connection in that order. Shifts,
 * transactions and payments get integer keys made on this device, while items, customers, tax
 * rates and other master data are known by text ids, often beside a local dbId. Many links between
 * tables are just equal text in two columns, with no foreign key behind them, so the code that
 * writes the rows has to keep them matching.
 */
#include "pos_schema.h"

#include "sql_connection.h"

// IF NOT EXISTS compares the name alone: a table already in the file is left as it is, even when
// its columns differ from the text here, so an edit here reaches only newly made tables. An
// INTEGER PRIMARY KEY AUTOINCREMENT column is filled by SQLite when an insert leaves it out, and a
// number once used is not given out again: with rows 1, 2 and 3 stored and row 3 deleted, the next
// insert gets 4. Tables keyed by text spell out NOT NULL as well, since SQLite otherwise accepts
// NULL in such a primary key.
QStringList POSSchema::tableStatements()
{
    // Sale lines and payments hang on dbTransactionId, which exists from the insert on, while
    // transactionId may still be NULL. Their foreign keys say NO ACTION, so where enforcement is
    // on, a transaction cannot be deleted before its lines and payments; batches and serials say
    // CASCADE and go with their item. Barcodes, prices and ingredients have no foreign key and
    // stay behind unless deleted apart. Batches and serials can name POSItemEntity before it is
    // created, because SQLite does not look for the parent table at CREATE. The dbId of
    // POSDrugItemActiveIngredientEntity is no key, so it stays NULL unless the insert gives one.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSShiftEntity` (`dbShiftId` INTEGER PRIMARY KEY AUTOINCREMENT, `shiftId` TEXT NOT NULL, `userId` TEXT NOT NULL, `profileId` TEXT NOT NULL, `currency` TEXT NOT NULL, `timestamp` TEXT NOT NULL, `isClosed` INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSShiftAmountEntity` (`dbAmountId` INTEGER PRIMARY KEY AUTOINCREMENT, `dbShiftId` INTEGER NOT NULL, `paymentMethod` TEXT NOT NULL, `amount` REAL NOT NULL, FOREIGN KEY(`dbShiftId`) REFERENCES `POSShiftEntity`(`dbShiftId`) ON UPDATE NO ACTION ON DELETE NO ACTION)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSTransactionEntity` (`dbTransactionId` INTEGER PRIMARY KEY AUTOINCREMENT, `transactionId` TEXT, `transactionType` TEXT NOT NULL, `shiftId` TEXT NOT NULL, `userId` TEXT NOT NULL, `deviceId` TEXT NOT NULL, `customerId` TEXT NOT NULL, `grandTotal` REAL NOT NULL, `changeAmount` REAL NOT NULL, `currency` TEXT NOT NULL, `timestamp` TEXT NOT NULL, `forceOnline` INTEGER NOT NULL, `isSynced` INTEGER, `hasFailed` INTEGER, `lastSync` TEXT, `deviceName` TEXT, `returnedInvoiceId` TEXT, `notes` TEXT, `needsReview` INTEGER, `grandTotalDiscountPercentage` REAL NOT NULL, `grandTotalDiscountValue` REAL NOT NULL, `bypassGrandTotalDiscountValidations` INTEGER)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSTransactionItemEntity` (`dbItemId` INTEGER PRIMARY KEY AUTOINCREMENT, `dbTransactionId` INTEGER NOT NULL, `lineNumber` INTEGER NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `quantity` REAL NOT NULL, `untaxedPrice` REAL NOT NULL, `priceListRate` REAL NOT NULL, `discountValue` REAL NOT NULL, `taxPercent` REAL NOT NULL, `serialNumber` TEXT, `batchNumber` TEXT, FOREIGN KEY(`dbTransactionId`) REFERENCES `POSTransactionEntity`(`dbTransactionId`) ON UPDATE NO ACTION ON DELETE NO ACTION)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSPaymentEntity` (`dbPaymentId` INTEGER PRIMARY KEY AUTOINCREMENT, `dbTransactionId` INTEGER NOT NULL, `paymentMethod` TEXT NOT NULL, `paidAmount` REAL NOT NULL, FOREIGN KEY(`dbTransactionId`) REFERENCES `POSTransactionEntity`(`dbTransactionId`) ON UPDATE NO ACTION ON DELETE NO ACTION)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSTranslationEntity` (`languageKey` TEXT NOT NULL, `translationKey` TEXT NOT NULL, `translationValue` TEXT NOT NULL, PRIMARY KEY(`languageKey`, `translationKey`))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSPaymentEntryEntity` (`dbPaymentEntryId` INTEGER PRIMARY KEY AUTOINCREMENT, `shiftId` TEXT NOT NULL, `userId` TEXT NOT NULL, `customerId` TEXT NOT NULL, `currency` TEXT NOT NULL, `mode` TEXT NOT NULL, `modeOfPayment` TEXT NOT NULL, `amount` REAL NOT NULL, `timestamp` TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSProfileSettingsEntity` (`posProfileId` TEXT NOT NULL, `allowGrandTotalDiscount` INTEGER NOT NULL, `maxGrandTotalDiscountPercentage` REAL NOT NULL, `maxGrandTotalDiscountAmount` REAL NOT NULL, `forceOnlineMode` INTEGER NOT NULL, `allowPartialPayment` INTEGER NOT NULL, `allowItemRateEditOnSales` INTEGER NOT NULL, `allowItemRateEditOnReturnItem` INTEGER NOT NULL, `allowItemRateEditOnReturnInvoice` INTEGER, `deviceName` TEXT, `currency` TEXT NOT NULL, `defaultCustomerId` TEXT, `receiptPrintFormat` TEXT NOT NULL, `allowSupervisorToBypassInvoiceGrandTotalDiscount` INTEGER NOT NULL, `offlineMaximumCustomerCreditLimit` REAL NOT NULL, `updateItemStockIntervalInMinutes` INTEGER NOT NULL, `hideUnavailableItems` INTEGER NOT NULL, `defaultCountryCode` TEXT NOT NULL, `validateOnChange` INTEGER NOT NULL, `warehouse` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCustomerEntity` (`id` TEXT, `title` TEXT NOT NULL, `primaryPhone` TEXT, `primaryEmail` TEXT, `profilePicturePath` TEXT, `customerGroupId` TEXT NOT NULL, `customerTypeId` TEXT, `territoryId` TEXT, `nationalId` TEXT, `totalUnpaid` REAL NOT NULL, `creditLimit` REAL NOT NULL, `notes` TEXT, `cardNumber` TEXT, `totalUnpaidAmountOffline` TEXT, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCustomerPhoneEntity` (`customerId` TEXT NOT NULL, `phone` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCustomerEmailEntity` (`customerId` TEXT NOT NULL, `email` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `CustomerAddressEntity` (`addressId` TEXT NOT NULL, `customerId` TEXT NOT NULL, `countryId` TEXT NOT NULL, `cityId` TEXT NOT NULL, `areaId` TEXT, `addressType` TEXT NOT NULL, `addressTitle` TEXT NOT NULL, `addressLine1` TEXT NOT NULL, `addressLine2` TEXT, `notes` TEXT, `gpsUrl` TEXT, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `ItemTaxEntity` (`itemCode` TEXT NOT NULL, `id` TEXT NOT NULL, `rate` REAL NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemBatchEntity` (`batchId` TEXT NOT NULL, `itemCode` TEXT NOT NULL, `productionDate` TEXT, `expiryDate` TEXT, `batchQty` REAL NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT, FOREIGN KEY(`itemCode`) REFERENCES `POSItemEntity`(`itemCode`) ON UPDATE NO ACTION ON DELETE CASCADE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemSerialEntity` (`serialNumber` TEXT NOT NULL, `itemCode` TEXT NOT NULL, `batchNumber` TEXT, `status` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT, FOREIGN KEY(`itemCode`) REFERENCES `POSItemEntity`(`itemCode`) ON UPDATE NO ACTION ON DELETE CASCADE)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemAttributeEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemAttributeValueEntity` (`attributeId` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemPictureEntity` (`itemCode` TEXT NOT NULL, `fileName` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSTerritoryEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCustomerTypeEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCustomerGroupEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemGroupEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCountryEntity` (`code` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCityEntity` (`countryId` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSAreaEntity` (`cityId` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemGroupRestrictedReturnEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSTableOfTableEntity` (`dataType` TEXT NOT NULL, `fields` TEXT NOT NULL, `id` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSPaymentMethodEntity` (`allowInReturns` INTEGER NOT NULL, `posProfile` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSContractEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSContractorEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemEntity` (`itemCode` TEXT NOT NULL, `itemTitle` TEXT NOT NULL, `itemGroupId` TEXT NOT NULL, `isBatchRequired` INTEGER NOT NULL, `isSerialRequired` INTEGER NOT NULL, `attributes` TEXT, `parentItemCode` TEXT, `maxAllowedQuantityForSales` REAL, `maxAllowedDiscountPercent` REAL NOT NULL, `priceListRate` REAL NOT NULL, `quantity` REAL NOT NULL, `defaultUOM` TEXT NOT NULL, `description` TEXT NOT NULL, `imageUrl` TEXT, PRIMARY KEY(`itemCode`))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemPriceEntity` (`itemCode` TEXT NOT NULL, `rate` REAL NOT NULL, `priceList` TEXT NOT NULL, `currency` TEXT NOT NULL, `batchId` TEXT, `unitOfMeasurement` TEXT, `customerId` TEXT, `id` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSDrugItemActiveIngredientEntity` (`itemCode` TEXT NOT NULL, `drugActiveIngredient` TEXT NOT NULL, `dbId` INTEGER, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT, PRIMARY KEY(`itemCode`, `drugActiveIngredient`))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSDrugItemUsageEntity` (`itemCode` TEXT NOT NULL, `usage` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemBarcodeEntity` (`barcode` TEXT NOT NULL, `itemCode` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemUnitOfMeasurementEntity` (`itemCode` TEXT NOT NULL, `unitOfMeasurement` TEXT NOT NULL, `conversionFactor` REAL NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSItemVariantAttributeEntity` (`itemCode` TEXT NOT NULL, `attribute` TEXT NOT NULL, `attributeValue` TEXT, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSCustomerContractingCardEntity` (`customerId` TEXT NOT NULL, `cardNumber` TEXT NOT NULL, `companyCustomer` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSDrugActiveIngredientEntity` (`groupId` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSDrugUsageEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSNarcoticDrugClassificationEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `SalesTaxEntity` (`rate` REAL NOT NULL, `isIncluded` INTEGER NOT NULL, `posProfile` TEXT NOT NULL, `id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSProfileItemGroupEntity` (`itemGroup` TEXT NOT NULL, `posProfile` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `POSProfileCustomerGroupEntity` (`customerGroup` TEXT NOT NULL, `posProfile` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `DrugInfoEntity` (`itemCode` TEXT NOT NULL, `manufacturingType` TEXT, `manufacturingCompany` TEXT, `keywords` TEXT, `warnings` TEXT, `notes` TEXT, `fastMovingItem` INTEGER NOT NULL, `refrigeratorClass` INTEGER NOT NULL, `shortageItem` INTEGER NOT NULL, `genericName` TEXT, `company1` TEXT, `country1` TEXT, `company2` TEXT, `country2` TEXT, `drugRegistrationNumber` TEXT, `storageTemperature` REAL NOT NULL, `activeIngredientsCsv` TEXT, `contractingClassification` TEXT, `contractingBlockClassification` TEXT, `narcoticDrugsClassification` TEXT, `arabicName` TEXT, `drugRegistrationYear` TEXT, `shapeType` TEXT, PRIMARY KEY(`itemCode`))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `PosMasterDataLoadStateEntity` (`posProfileId` TEXT NOT NULL, `nextItemPageId` TEXT, `nextCustomerPageId` TEXT, `nextItemPriceId` TEXT, PRIMARY KEY(`posProfileId`))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `AddressTypeEntity` (`id` TEXT NOT NULL, `title` TEXT NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS `UOMEntity` (`id` TEXT NOT NULL, `mustBeWholeNumber` INTEGER NOT NULL, `dbId` INTEGER PRIMARY KEY AUTOINCREMENT, `lastUpdateLocal` TEXT, `lastUpdateServer` TEXT)")
    };
}

// The unique indexes carry a rule the dbId key cannot: dbId differs on every row, so without them
// the same id could be stored twice. A plain INSERT of an id already present fails, while INSERT
// OR REPLACE deletes the old row and adds one with a new dbId unless the insert gives it, so a
// dbId kept elsewhere can stop matching after a refresh done that way. An upsert that names
// columns in ON CONFLICT must name exactly those of a unique index or primary key, so changing the
// columns of an index here breaks upserts written for it.
QStringList POSSchema::indexStatements()
{
    // The phone and email indexes are not unique, as one customer may have several rows; they
    // serve the lookup by customerId. POSCustomerEntity.id may be NULL, and SQLite counts NULLs as
    // different from each other, so its unique index still lets in many customers without an id.
    // The four tables with a posProfile column are unique by a pair: a payment method CASH is
    // accepted for profile A and again for profile B, but a second CASH for A is refused. Cities
    // and areas are unique by id alone, so one city id cannot stand under two countries.
    return {
        QStringLiteral("CREATE UNIQUE INDEX `index_POSCustomerEntity_id` ON `POSCustomerEntity` (`id`)"),
        QStringLiteral("CREATE INDEX `index_POSCustomerPhoneEntity_customerId` ON `POSCustomerPhoneEntity` (`customerId`)"),
        QStringLiteral("CREATE INDEX `index_POSCustomerEmailEntity_customerId` ON `POSCustomerEmailEntity` (`customerId`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSItemAttributeEntity_id` ON `POSItemAttributeEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSItemAttributeValueEntity_id` ON `POSItemAttributeValueEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSTerritoryEntity_id` ON `POSTerritoryEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSCustomerTypeEntity_id` ON `POSCustomerTypeEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSCustomerGroupEntity_id` ON `POSCustomerGroupEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSItemGroupEntity_id` ON `POSItemGroupEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSCountryEntity_id` ON `POSCountryEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSCityEntity_id` ON `POSCityEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSAreaEntity_id` ON `POSAreaEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSItemGroupRestrictedReturnEntity_id` ON `POSItemGroupRestrictedReturnEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSTableOfTableEntity_id` ON `POSTableOfTableEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSPaymentMethodEntity_id_posProfile` ON `POSPaymentMethodEntity` (`id`, `posProfile`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSContractEntity_id` ON `POSContractEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSContractorEntity_id` ON `POSContractorEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSDrugActiveIngredientEntity_id` ON `POSDrugActiveIngredientEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSDrugUsageEntity_id` ON `POSDrugUsageEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSNarcoticDrugClassificationEntity_id` ON `POSNarcoticDrugClassificationEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_SalesTaxEntity_id_posProfile` ON `SalesTaxEntity` (`id`, `posProfile`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSProfileItemGroupEntity_itemGroup_posProfile` ON `POSProfileItemGroupEntity` (`itemGroup`, `posProfile`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_POSProfileCustomerGroupEntity_customerGroup_posProfile` ON `POSProfileCustomerGroupEntity` (`customerGroup`, `posProfile`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_AddressTypeEntity_id` ON `AddressTypeEntity` (`id`)"),
        QStringLiteral("CREATE UNIQUE INDEX `index_UOMEntity_id` ON `UOMEntity` (`id`)")
    };
}

// The view stores nothing: SQLite works it out from the tables at each query, so a changed item,
// batch, serial, barcode or ingredient shows in the next one. It is tied to the tables by column
// name. Renaming a column in tableStatements without changing it here makes queries on the view
// fail, although CREATE VIEW itself still succeeds, since SQLite checks the names inside only on
// use. An existing view of this name is kept, so a changed SELECT reaches an old file only after
// the view is dropped there.
QString POSSchema::viewStatement()
{
    // LEFT JOIN keeps an item that has no batch, serial, barcode or ingredient, with NULL in those
    // columns. The four joins do not depend on each other, so their rows multiply: 2 batches, 3
    // serials, 2 barcodes and 1 ingredient give 2 x 3 x 2 x 1 = 12 rows for one item. A reader
    // that wants each item once must group by id. The quantity is the item's own and repeats on
    // every row, so summing it counts too much. A batch and a serial on one row need not belong
    // together, as the serial's batchNumber is not compared.
    return QStringLiteral("CREATE VIEW IF NOT EXISTS `POSItemView` AS SELECT `POSItemEntity`.`itemCode` AS `id`, `POSItemEntity`.`itemTitle` AS `title`, `POSItemEntity`.`quantity` AS `quantity`, `POSItemEntity`.`description` AS `description`, `POSItemBatchEntity`.`batchId` AS `batchNumber`, `POSItemEntity`.`itemGroupId` AS `itemGroupId`, `POSItemSerialEntity`.`serialNumber` AS `serialNumber`, `POSDrugItemActiveIngredientEntity`.`drugActiveIngredient` AS `drugActiveIngredient`, `POSItemSerialEntity`.`status` AS `status`, `POSItemBatchEntity`.`expiryDate` AS `expiryDate`, `POSItemBarcodeEntity`.`barcode` AS `barcode` FROM `POSItemEntity` LEFT JOIN `POSItemBatchEntity` ON `POSItemBatchEntity`.`itemCode` = `POSItemEntity`.`itemCode` LEFT JOIN `POSItemSerialEntity` ON `POSItemSerialEntity`.`itemCode` = `POSItemEntity`.`itemCode` LEFT JOIN `POSItemBarcodeEntity` ON `POSItemBarcodeEntity`.`itemCode` = `POSItemEntity`.`itemCode` LEFT JOIN `POSDrugItemActiveIngredientEntity` ON `POSDrugItemActiveIngredientEntity`.`itemCode` = `POSItemEntity`.`itemCode`");
}

// Meant for a file that does not hold this schema yet: on a second run the tables would be passed
// over, but the first index, made without IF NOT EXISTS, would fail. No transaction is opened
// here, so after a failure the statements that ran before it stay in the file, unless the caller
// began a transaction and rolls it back; SQLite can undo CREATE statements that way. This call
// writes no schema version, and it does not switch on foreign keys, which in SQLite is a setting
// of each connection and not of the file.
void POSSchema::create(SqlConnection &connection)
{
    // Tables go first because SQLite refuses an index on a table that does not exist. The braces
    // turn the single view statement into a list, so the same loop can run it after the indexes.
    // No result of execute is looked at, so only an exception from it can end the loop early. If
    // the third index failed that way, all tables and two indexes would already be made, and the
    // other 22 indexes and the view would not be tried.
    for (const QString &statement : tableStatements() + indexStatements() + QStringList{viewStatement()})
        connection.execute(statement);
}
