/*
 * Pins down the layout of a newly created database file. Opening a path through POSDatabase
 * creates the schema; the tests then read it back from the file with SQLite's own catalogue
 * queries and compare it with the lists written out here. Tables, indexes and the view are turned
 * into short texts in the same notation as those lists, so a difference shows as a readable line.
 * Order counts as well as content, for columns and for the creation of tables and indexes.
 */
#include "pos_v3/database/pos_database.h"
#include "sqlite_file.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each column as "name TYPE", then NN (NOT NULL), PKn (n-th column of the primary key) and AI
// (autoincrement key). No column of the format has a default.
struct Table
{
    QString name;
    QStringList columns;
    // An entry without this part states that the table has no foreign keys, and the test checks
    // that too.
    QStringList foreignKeys = {};
};

// The three columns that many tables end with. The texts are compared letter for letter with what
// columnsOf builds, so the marks must come in its order: NN, DEFAULT, PK, AI.
const QStringList kDbEntity = {"dbId INTEGER PK1 AI", "lastUpdateLocal TEXT", "lastUpdateServer TEXT"};
// Built from kDbEntity, so it has to stay below it: variables at this level are initialised in the
// order they are defined.
const QStringList kIdTitle = QStringList{"id TEXT NN", "title TEXT NN"} + kDbEntity;

// Puts a table's own columns in front of the shared ones. For POSCustomerPhoneEntity, customerId
// and phone come first and dbId, lastUpdateLocal and lastUpdateServer follow, five columns in all.
QStringList with(QStringList columns, const QStringList &tail = kDbEntity)
{
    return columns + tail;
}

// The 48 tables in creation order, as the file format defines them.
const QList<Table> &expectedTables()
{
    // Built at the first call, when kDbEntity and kIdTitle are ready.
    // POSDrugItemActiveIngredientEntity spells out its last three columns instead of using with(),
    // because its key is made of itemCode and drugActiveIngredient and dbId is an ordinary column
    // there.
    static const QList<Table> tables = {
        {"POSShiftEntity", {"dbShiftId INTEGER PK1 AI", "shiftId TEXT NN", "userId TEXT NN", "profileId TEXT NN", "currency TEXT NN", "timestamp TEXT NN", "isClosed INTEGER NN"}},
        {"POSShiftAmountEntity", {"dbAmountId INTEGER PK1 AI", "dbShiftId INTEGER NN", "paymentMethod TEXT NN", "amount REAL NN"},
         {"dbShiftId -> POSShiftEntity.dbShiftId ON UPDATE NO ACTION ON DELETE NO ACTION"}},
        {"POSTransactionEntity", {"dbTransactionId INTEGER PK1 AI", "transactionId TEXT", "transactionType TEXT NN", "shiftId TEXT NN", "userId TEXT NN", "deviceId TEXT NN", "customerId TEXT NN", "grandTotal REAL NN", "changeAmount REAL NN", "currency TEXT NN", "timestamp TEXT NN", "forceOnline INTEGER NN", "isSynced INTEGER", "hasFailed INTEGER", "lastSync TEXT", "deviceName TEXT", "returnedInvoiceId TEXT", "notes TEXT", "needsReview INTEGER", "grandTotalDiscountPercentage REAL NN", "grandTotalDiscountValue REAL NN", "bypassGrandTotalDiscountValidations INTEGER"}},
        {"POSTransactionItemEntity", {"dbItemId INTEGER PK1 AI", "dbTransactionId INTEGER NN", "lineNumber INTEGER NN", "id TEXT NN", "title TEXT NN", "quantity REAL NN", "untaxedPrice REAL NN", "priceListRate REAL NN", "discountValue REAL NN", "taxPercent REAL NN", "serialNumber TEXT", "batchNumber TEXT"},
         {"dbTransactionId -> POSTransactionEntity.dbTransactionId ON UPDATE NO ACTION ON DELETE NO ACTION"}},
        {"POSPaymentEntity", {"dbPaymentId INTEGER PK1 AI", "dbTransactionId INTEGER NN", "paymentMethod TEXT NN", "paidAmount REAL NN"},
         {"dbTransactionId -> POSTransactionEntity.dbTransactionId ON UPDATE NO ACTION ON DELETE NO ACTION"}},
        {"POSTranslationEntity", {"languageKey TEXT NN PK1", "translationKey TEXT NN PK2", "translationValue TEXT NN"}},
        {"POSPaymentEntryEntity", {"dbPaymentEntryId INTEGER PK1 AI", "shiftId TEXT NN", "userId TEXT NN", "customerId TEXT NN", "currency TEXT NN", "mode TEXT NN", "modeOfPayment TEXT NN", "amount REAL NN", "timestamp TEXT NN"}},
        {"POSProfileSettingsEntity", with({"posProfileId TEXT NN", "allowGrandTotalDiscount INTEGER NN", "maxGrandTotalDiscountPercentage REAL NN", "maxGrandTotalDiscountAmount REAL NN", "forceOnlineMode INTEGER NN", "allowPartialPayment INTEGER NN", "allowItemRateEditOnSales INTEGER NN", "allowItemRateEditOnReturnItem INTEGER NN", "allowItemRateEditOnReturnInvoice INTEGER", "deviceName TEXT", "currency TEXT NN", "defaultCustomerId TEXT", "receiptPrintFormat TEXT NN", "allowSupervisorToBypassInvoiceGrandTotalDiscount INTEGER NN", "offlineMaximumCustomerCreditLimit REAL NN", "updateItemStockIntervalInMinutes INTEGER NN", "hideUnavailableItems INTEGER NN", "defaultCountryCode TEXT NN", "validateOnChange INTEGER NN", "warehouse TEXT NN"})},
        {"POSCustomerEntity", with({"id TEXT", "title TEXT NN", "primaryPhone TEXT", "primaryEmail TEXT", "profilePicturePath TEXT", "customerGroupId TEXT NN", "customerTypeId TEXT", "territoryId TEXT", "nationalId TEXT", "totalUnpaid REAL NN", "creditLimit REAL NN", "notes TEXT", "cardNumber TEXT", "totalUnpaidAmountOffline TEXT"})},
        {"POSCustomerPhoneEntity", with({"customerId TEXT NN", "phone TEXT NN"})},
        {"POSCustomerEmailEntity", with({"customerId TEXT NN", "email TEXT NN"})},
        {"CustomerAddressEntity", with({"addressId TEXT NN", "customerId TEXT NN", "countryId TEXT NN", "cityId TEXT NN", "areaId TEXT", "addressType TEXT NN", "addressTitle TEXT NN", "addressLine1 TEXT NN", "addressLine2 TEXT", "notes TEXT", "gpsUrl TEXT"})},
        {"ItemTaxEntity", with({"itemCode TEXT NN", "id TEXT NN", "rate REAL NN"})},
        {"POSItemBatchEntity", with({"batchId TEXT NN", "itemCode TEXT NN", "productionDate TEXT", "expiryDate TEXT", "batchQty REAL NN"}),
         {"itemCode -> POSItemEntity.itemCode ON UPDATE NO ACTION ON DELETE CASCADE"}},
        {"POSItemSerialEntity", with({"serialNumber TEXT NN", "itemCode TEXT NN", "batchNumber TEXT", "status TEXT NN"}),
         {"itemCode -> POSItemEntity.itemCode ON UPDATE NO ACTION ON DELETE CASCADE"}},
        {"POSItemAttributeEntity", kIdTitle},
        {"POSItemAttributeValueEntity", QStringList{"attributeId TEXT NN"} + kIdTitle},
        {"POSItemPictureEntity", with({"itemCode TEXT NN", "fileName TEXT NN"})},
        {"POSTerritoryEntity", kIdTitle},
        {"POSCustomerTypeEntity", kIdTitle},
        {"POSCustomerGroupEntity", kIdTitle},
        {"POSItemGroupEntity", kIdTitle},
        {"POSCountryEntity", QStringList{"code TEXT NN"} + kIdTitle},
        {"POSCityEntity", QStringList{"countryId TEXT NN"} + kIdTitle},
        {"POSAreaEntity", QStringList{"cityId TEXT NN"} + kIdTitle},
        {"POSItemGroupRestrictedReturnEntity", kIdTitle},
        {"POSTableOfTableEntity", with({"dataType TEXT NN", "fields TEXT NN", "id TEXT NN"})},
        {"POSPaymentMethodEntity", QStringList{"allowInReturns INTEGER NN", "posProfile TEXT NN"} + kIdTitle},
        {"POSContractEntity", kIdTitle},
        {"POSContractorEntity", kIdTitle},
        {"POSItemEntity", {"itemCode TEXT NN PK1", "itemTitle TEXT NN", "itemGroupId TEXT NN", "isBatchRequired INTEGER NN", "isSerialRequired INTEGER NN", "attributes TEXT", "parentItemCode TEXT", "maxAllowedQuantityForSales REAL", "maxAllowedDiscountPercent REAL NN", "priceListRate REAL NN", "quantity REAL NN", "defaultUOM TEXT NN", "description TEXT NN", "imageUrl TEXT"}},
        {"POSItemPriceEntity", with({"itemCode TEXT NN", "rate REAL NN", "priceList TEXT NN", "currency TEXT NN", "batchId TEXT", "unitOfMeasurement TEXT", "customerId TEXT", "id TEXT NN"})},
        {"POSDrugItemActiveIngredientEntity", {"itemCode TEXT NN PK1", "drugActiveIngredient TEXT NN PK2", "dbId INTEGER", "lastUpdateLocal TEXT", "lastUpdateServer TEXT"}},
        {"POSDrugItemUsageEntity", with({"itemCode TEXT NN", "usage TEXT NN"})},
        {"POSItemBarcodeEntity", with({"barcode TEXT NN", "itemCode TEXT NN"})},
        {"POSItemUnitOfMeasurementEntity", with({"itemCode TEXT NN", "unitOfMeasurement TEXT NN", "conversionFactor REAL NN"})},
        {"POSItemVariantAttributeEntity", with({"itemCode TEXT NN", "attribute TEXT NN", "attributeValue TEXT"})},
        {"POSCustomerContractingCardEntity", QStringList{"customerId TEXT NN", "cardNumber TEXT NN", "companyCustomer TEXT NN"} + kIdTitle},
        {"POSDrugActiveIngredientEntity", QStringList{"groupId TEXT NN"} + kIdTitle},
        {"POSDrugUsageEntity", kIdTitle},
        {"POSNarcoticDrugClassificationEntity", kIdTitle},
        {"SalesTaxEntity", QStringList{"rate REAL NN", "isIncluded INTEGER NN", "posProfile TEXT NN"} + kIdTitle},
        {"POSProfileItemGroupEntity", with({"itemGroup TEXT NN", "posProfile TEXT NN"})},
        {"POSProfileCustomerGroupEntity", with({"customerGroup TEXT NN", "posProfile TEXT NN"})},
        {"DrugInfoEntity", {"itemCode TEXT NN PK1", "manufacturingType TEXT", "manufacturingCompany TEXT", "keywords TEXT", "warnings TEXT", "notes TEXT", "fastMovingItem INTEGER NN", "refrigeratorClass INTEGER NN", "shortageItem INTEGER NN", "genericName TEXT", "company1 TEXT", "country1 TEXT", "company2 TEXT", "country2 TEXT", "drugRegistrationNumber TEXT", "storageTemperature REAL NN", "activeIngredientsCsv TEXT", "contractingClassification TEXT", "contractingBlockClassification TEXT", "narcoticDrugsClassification TEXT", "arabicName TEXT", "drugRegistrationYear TEXT", "shapeType TEXT"}},
        {"PosMasterDataLoadStateEntity", {"posProfileId TEXT NN PK1", "nextItemPageId TEXT", "nextCustomerPageId TEXT", "nextItemPriceId TEXT"}},
        {"AddressTypeEntity", kIdTitle},
        {"UOMEntity", with({"id TEXT NN", "mustBeWholeNumber INTEGER NN"})},
    };
    return tables;
}

// The 25 indexes in creation order: "name UNIQUE|PLAIN table(columns)".
const QStringList kIndexes = {
    "index_POSCustomerEntity_id UNIQUE POSCustomerEntity(id)",
    "index_POSCustomerPhoneEntity_customerId PLAIN POSCustomerPhoneEntity(customerId)",
    "index_POSCustomerEmailEntity_customerId PLAIN POSCustomerEmailEntity(customerId)",
    "index_POSItemAttributeEntity_id UNIQUE POSItemAttributeEntity(id)",
    "index_POSItemAttributeValueEntity_id UNIQUE POSItemAttributeValueEntity(id)",
    "index_POSTerritoryEntity_id UNIQUE POSTerritoryEntity(id)",
    "index_POSCustomerTypeEntity_id UNIQUE POSCustomerTypeEntity(id)",
    "index_POSCustomerGroupEntity_id UNIQUE POSCustomerGroupEntity(id)",
    "index_POSItemGroupEntity_id UNIQUE POSItemGroupEntity(id)",
    "index_POSCountryEntity_id UNIQUE POSCountryEntity(id)",
    "index_POSCityEntity_id UNIQUE POSCityEntity(id)",
    "index_POSAreaEntity_id UNIQUE POSAreaEntity(id)",
    "index_POSItemGroupRestrictedReturnEntity_id UNIQUE POSItemGroupRestrictedReturnEntity(id)",
    "index_POSTableOfTableEntity_id UNIQUE POSTableOfTableEntity(id)",
    "index_POSPaymentMethodEntity_id_posProfile UNIQUE POSPaymentMethodEntity(id,posProfile)",
    "index_POSContractEntity_id UNIQUE POSContractEntity(id)",
    "index_POSContractorEntity_id UNIQUE POSContractorEntity(id)",
    "index_POSDrugActiveIngredientEntity_id UNIQUE POSDrugActiveIngredientEntity(id)",
    "index_POSDrugUsageEntity_id UNIQUE POSDrugUsageEntity(id)",
    "index_POSNarcoticDrugClassificationEntity_id UNIQUE POSNarcoticDrugClassificationEntity(id)",
    "index_SalesTaxEntity_id_posProfile UNIQUE SalesTaxEntity(id,posProfile)",
    "index_POSProfileItemGroupEntity_itemGroup_posProfile UNIQUE POSProfileItemGroupEntity(itemGroup,posProfile)",
    "index_POSProfileCustomerGroupEntity_customerGroup_posProfile UNIQUE POSProfileCustomerGroupEntity(customerGroup,posProfile)",
    "index_AddressTypeEntity_id UNIQUE AddressTypeEntity(id)",
    "index_UOMEntity_id UNIQUE UOMEntity(id)",
};

// Compared as a list, so a view with the same columns in another order fails.
const QStringList kViewColumns = {"id", "title", "quantity", "description", "batchNumber", "itemGroupId",
                                  "serialNumber", "drugActiveIngredient", "status", "expiryDate", "barcode"};

class POSSchemaTest : public ::testing::Test
{
protected:
    // The database that open returns is not kept: the tests need only the file it made and read
    // that by path.
    void SetUp() override
    {
        m_path = m_dir.filePath("POS-schema.db");
        await(POSDatabase::open(m_path));
    }

    // For queries that select a single column; its values come back in row order.
    QStringList texts(const QString &sql) const
    {
        QStringList values;
        for (const auto &row : SqliteFile::rows(m_path, sql))
            values << row.first();
        return values;
    }

    // Builds the notation of expectedTables from table_xinfo, which also reports the hidden and
    // generated columns that table_info leaves out. For the key of POSShiftEntity the result is
    // "dbShiftId INTEGER PK1 AI"; it has no NN, since SQLite reports NOT NULL only where it is
    // declared, not for a key as such.
    QStringList columnsOf(const QString &table) const
    {
        const QString createSql = SqliteFile::value(m_path, "SELECT sql FROM sqlite_master WHERE name = '" + table + "'");
        QStringList columns;
        for (const auto &row : SqliteFile::rows(m_path, "SELECT * FROM pragma_table_xinfo('" + table + "')")) {
            QString column = row.value("name") + " " + row.value("type");
            if (row.value("notnull") == "1")
                column += " NN";
            // No expected column has this mark, so a column that gains a default fails the
            // comparison.
            if (row.value("dflt_value") != SqliteFile::kNull)
                column += " DEFAULT " + row.value("dflt_value");
            // pk is 0 for a column outside the primary key and otherwise its place in the key,
            // counted from 1. The two key columns of POSTranslationEntity give PK1 and PK2.
            if (row.value("pk") != "0")
                column += " PK" + row.value("pk");
            // The word boundary keeps a name from matching the tail of a longer one, and \W+ steps
            // over a closing quote and the space before the type.
            if (createSql.contains(QRegularExpression("\\b" + row.value("name") + "\\W+INTEGER PRIMARY KEY AUTOINCREMENT")))
                column += " AI";
            columns << column;
        }
        return columns;
    }

    QStringList foreignKeysOf(const QString &table) const
    {
        QStringList keys;
        for (const auto &row : SqliteFile::rows(m_path, "SELECT * FROM pragma_foreign_key_list('" + table + "')"))
            keys << QString("%1 -> %2.%3 ON UPDATE %4 ON DELETE %5")
                        .arg(row.value("from"), row.value("table"), row.value("to"), row.value("on_update"), row.value("on_delete"));
        return keys;
    }

    // Whether an index is unique is listed under its table, so the table's name is looked up
    // first. The columns are sorted by their place in the index, because (id,posProfile) and
    // (posProfile,id) serve different lookups. The column name unique is quoted because it is also
    // an SQL keyword.
    QString indexDescription(const QString &index) const
    {
        const QString table = SqliteFile::value(m_path, "SELECT tbl_name FROM sqlite_master WHERE name = '" + index + "'");
        const QString unique = SqliteFile::value(m_path, "SELECT \"unique\" FROM pragma_index_list('" + table + "') WHERE name = '" + index + "'");
        const QStringList columns = texts("SELECT name FROM pragma_index_info('" + index + "') ORDER BY seqno");
        return QString("%1 %2 %3(%4)").arg(index, unique == "1" ? "UNIQUE" : "PLAIN", table, columns.join(','));
    }

    // A fixture object is made for each test, so every test looks at a file created from nothing,
    // and the directory is removed with it.
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(POSSchemaTest, EveryTableHasItsColumnsKeysAndForeignKeysInOrder)
{
    QStringList names;
    for (const Table &table : expectedTables())
        names << table.name;
    // In a file just created, the rowids of sqlite_master follow the order of creation, so this
    // compares the order of the tables as well as their names. A table too many or too few fails
    // here, before the single tables are looked at.
    EXPECT_EQ(texts("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                    "AND name NOT LIKE 'vendora_%' ORDER BY rowid"),
              names);
    // Walks the expected tables, not the ones found, so a missing table also fails here, with no
    // columns at all.
    for (const Table &table : expectedTables()) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_EQ(columnsOf(table.name), table.columns);
        EXPECT_EQ(foreignKeysOf(table.name), table.foreignKeys);
    }
}

// Indexes beyond these (for speed) may exist, but none of them may make a row unique.
TEST_F(POSSchemaTest, TheFormatsIndexesExistInOrderAndNoOtherIsUnique)
{
    QStringList described;
    QStringList others;
    // Names starting with sqlite_ are indexes that SQLite makes itself, for example for the
    // two-column key of POSTranslationEntity. They are skipped, or their being unique would count
    // against the format.
    for (const QString &index : texts("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")) {
        const QString description = indexDescription(index);
        // The whole description has to match, not just the name. An index with the right name but
        // other columns lands in others and is then missing from described, so the first check
        // fails.
        if (kIndexes.contains(description))
            described << description;
        else
            others << description;
    }
    EXPECT_EQ(described, kIndexes);
    // The spaces around the word tie the match to the mark set by indexDescription, so an index
    // whose name merely contains it does not count.
    for (const QString &other : others)
        EXPECT_FALSE(other.contains(" UNIQUE ")) << other.toStdString();
}

TEST_F(POSSchemaTest, ItemViewHasItsColumnsInOrder)
{
    EXPECT_EQ(texts("SELECT name FROM sqlite_master WHERE type = 'view'"), QStringList{"POSItemView"});
    EXPECT_EQ(texts("SELECT name FROM pragma_table_info('POSItemView')"), kViewColumns);
}

} // namespace
