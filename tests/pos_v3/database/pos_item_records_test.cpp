/*
 * Writes items, prices, batches and serials through the item repository and checks what comes
 * back, through the repository's own lookups or as raw SQL text. The repositories a test makes
 * work on one database, so rows pile up from call to call within that test. Items are saved before
 * the serials that name them, because a serial of an unstored item is refused. Expected values are
 * mostly rebuilt by the same helpers that built the saved ones. The last test also records sales
 * and returns, to see how a later download combines with them.
 */
#include "pos_item_catalogue.h"
#include "pos_sample_sale.h"
#include "pos_store_fixture.h"
#include "support/await.h"

#include "pos_v3/database/entities/drug_info_entity.h"
#include "pos_v3/database/entities/item_tax_entity.h"
#include "pos_v3/database/entities/pos_drug_item_active_ingredient_entity.h"
#include "pos_v3/database/entities/pos_item_barcode_entity.h"
#include "pos_v3/database/entities/pos_item_price_entity.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <functional>

namespace {

// The names go straight into the SQL of keysOfAllTables. The first test demands a row in each
// table after one saveCatalogue, so a table added here needs a record there too.
const QStringList itemTables{"POSItemEntity",         "ItemTaxEntity",       "DrugInfoEntity",
                             "POSItemBarcodeEntity",  "POSDrugItemActiveIngredientEntity",
                             "POSItemUnitOfMeasurementEntity", "POSItemPriceEntity", "POSItemBatchEntity",
                             "POSItemSerialEntity"};

// Only the code and the VAT rate vary, so two calls with the same arguments give equal items.
// Tests rely on this when they compare a stored item with a fresh drug("PARA", 14).
POSItem drug(const QString &code, double taxRate)
{
    POSItem item = catalogueItem(code, code + QStringLiteral(" tablets"), QStringLiteral("Drugs"), 7,
                                 {code + QStringLiteral("-EAN"), code + QStringLiteral("-UPC")});
    // Only the VAT row follows taxRate. City stays at 1, so a check for a changed rate has to
    // select the VAT rows.
    item.taxes = {ItemTax{QStringLiteral("VAT"), taxRate, code}, ItemTax{QStringLiteral("City"), 1, code}};
    item.uoms = {ItemUnitOfMeasurement{code, QStringLiteral("Box"), 1},
                 ItemUnitOfMeasurement{code, QStringLiteral("Strip"), 0.1}};
    item.maxAllowedQtyPerTransaction = 3;
    item.imageUrl = QStringLiteral("https://images.invalid/") + code;
    // emplace creates the details inside the optional and returns a reference to them, so the
    // lines below fill the item itself and not a copy.
    ItemDrugInfo &info = item.drugInfo.emplace();
    info.genericName = QStringLiteral("Generic ") + code;
    info.refrigeratorClass = true;
    info.storageTemperature = 8;
    info.activeIngredients = {QStringLiteral("ING-1"), QStringLiteral("ING-2")};
    return item;
}

// Passing std::nullopt as the batch makes a price that belongs to no batch, which is stored with a
// NULL batchId.
ItemPrice price(const QString &id, const QString &itemCode, std::optional<QString> batch, double rate)
{
    return ItemPrice{id, itemCode, std::move(batch), QStringLiteral("Box"), QStringLiteral("EGP"), rate,
                     QStringLiteral("Retail")};
}

class POSItemRecordsTest : public POSStoreTest
{
protected:
    // Each call destroys the previous repository and builds a new one on the same database, so
    // what a test reads back cannot come from state left in the object that wrote it. Do not keep
    // the returned reference past the next call.
    POSItemRepository &repository() { return m_repository.emplace(m_database); }

    // Every table's row keys, so a second save can be checked for keeping them.
    QMap<QString, QStringList> keysOfAllTables()
    {
        QMap<QString, QStringList> keys;
        for (const QString &table : itemTables) {
            // Ingredient rows are told apart by item code and ingredient together, as in
            // PARA/ING-1. The tables that fall through to dbId are the ones where a delete
            // followed by an insert could give a row a new key.
            const QString key = table == "POSItemEntity" || table == "DrugInfoEntity" ? "itemCode"
                                : table == "POSDrugItemActiveIngredientEntity" ? "itemCode || '/' || drugActiveIngredient"
                                                                               : "dbId";
            keys[table] = await(m_database->run([table, key](SqlConnection &connection) {
                // Sorting by the selected key makes two snapshots comparable whatever order the
                // rows are stored in.
                return connection.queryTexts(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(key, table));
            }));
        }
        return keys;
    }

    // Ids and codes are the same on every call, so a second call addresses the rows of the first.
    // Items must come first, since the serial S1 is refused unless PARA is stored.
    void saveCatalogue(double taxRate, double batchQty)
    {
        await(repository().saveItems({drug("PARA", taxRate), drug("IBU", taxRate)}));
        // P1 takes its rate from the tax rate, so the price tells two saves apart: 24 for a tax
        // rate of 14, then 20 for a tax rate of 10. P2 has no batch and stays at 11.
        await(repository().saveItemPrices({price("P1", "PARA", QStringLiteral("B1"), 10 + taxRate),
                                           price("P2", "PARA", std::nullopt, 11)}));
        await(repository().saveBatches({POSBatch{"B1", std::nullopt, std::nullopt, "PARA", batchQty},
                                        POSBatch{"B2", std::nullopt, std::nullopt, "IBU", batchQty}}));
        await(repository().saveSerials({POSSerial{"S1", "PARA", QStringLiteral("B1"), "Active"}}));
    }

    // Reads the tables past the repository, so a test sees the stored values themselves. Real
    // numbers come back with their decimal point, so 10 reads as 10.0.
    QStringList texts(const QString &sql)
    {
        return await(m_database->run([sql](SqlConnection &connection) { return connection.queryTexts(sql); }));
    }

    // Empty until a test first calls repository(), which then replaces the object in place.
    std::optional<POSItemRepository> m_repository;
};

} // namespace

TEST_F(POSItemRecordsTest, SavingTheSameCatalogueTwiceKeepsKeysAndRowCountsWithTheSecondValues)
{
    saveCatalogue(14, 5);
    const auto keys = keysOfAllTables();
    // An empty table would match itself after the second save, so each must hold a row for the
    // comparison of keys to prove anything.
    for (const QString &table : itemTables)
        EXPECT_FALSE(keys.value(table).isEmpty()) << table.toStdString();

    saveCatalogue(10, 2);

    // Equal key lists rule out added rows as well as rows deleted and inserted again under new
    // keys.
    EXPECT_EQ(keysOfAllTables(), keys);
    EXPECT_EQ(texts("SELECT rate FROM ItemTaxEntity WHERE id = 'VAT' ORDER BY itemCode"), (QStringList{"10.0", "10.0"}));
    EXPECT_EQ(texts("SELECT rate FROM POSItemPriceEntity WHERE id = 'P1'"), QStringList{"20.0"});
    EXPECT_EQ(texts("SELECT batchQty FROM POSItemBatchEntity ORDER BY batchId"), (QStringList{"2.0", "2.0"}));
}

TEST_F(POSItemRecordsTest, AStoredItemReadsBackWithEverythingThatWasWritten)
{
    await(repository().saveItems({drug("PARA", 14)}));

    const auto item = await(repository().tryGetById("PARA"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->title, "PARA tablets");
    EXPECT_EQ(item->itemGroup.id, "Drugs");
    // The title given to the group was "Drugs title", yet the id comes back in both places: a
    // group's own title does not survive the round trip through the item.
    EXPECT_EQ(item->itemGroup.title, "Drugs");
    EXPECT_EQ(item->barcodes, (QStringList{"PARA-EAN", "PARA-UPC"}));
    EXPECT_EQ(item->taxes, drug("PARA", 14).taxes);
    EXPECT_EQ(item->uoms, drug("PARA", 14).uoms);
    EXPECT_EQ(item->imageUrl, "https://images.invalid/PARA");
    EXPECT_DOUBLE_EQ(item->quantity, 7);
    EXPECT_TRUE(item->addons.isEmpty());
    ASSERT_TRUE(item->drugInfo.has_value());
    EXPECT_EQ(item->drugInfo, drug("PARA", 14).drugInfo);
}

namespace {

// Every field of the item as text, child lists included, so a swapped or dropped one shows by name.
QStringList itemFields(const POSItem &item)
{
    // A missing value prints as "none" and an empty text prints as nothing, so the two stay
    // distinct.
    const auto text = [](const std::optional<QString> &field) { return field.value_or(QStringLiteral("none")); };
    // A missing cap prints as -1, and addons appear only as their number. QString::number keeps
    // six significant digits of a double, so values that differ beyond that would look equal here.
    QStringList fields{"id=" + text(item.id),
                       "title=" + text(item.title),
                       "itemGroup=" + text(item.itemGroup.id) + '/' + text(item.itemGroup.title),
                       "priceListRate=" + QString::number(item.priceListRate),
                       "imageUrl=" + text(item.imageUrl),
                       "maxAllowedDiscountPercent=" + QString::number(item.maxAllowedDiscountPercent),
                       "barcodes=" + item.barcodes.join(','),
                       "addons=" + QString::number(item.addons.size()),
                       "defaultUOM=" + item.defaultUOM,
                       "maxAllowedQtyPerTransaction=" + QString::number(item.maxAllowedQtyPerTransaction.value_or(-1)),
                       "quantity=" + QString::number(item.quantity),
                       "isBatchRequired=" + QString::number(item.isBatchRequired),
                       "isSerialRequired=" + QString::number(item.isSerialRequired),
                       "description=" + item.description};
    // Taxes and units are listed in the order the item holds them, so a changed order counts as a
    // difference too.
    for (const ItemTax &tax : item.taxes)
        fields << QStringLiteral("tax=%1/%2/%3").arg(tax.id).arg(tax.rate).arg(tax.itemCode);
    for (const ItemUnitOfMeasurement &unit : item.uoms)
        fields << QStringLiteral("uom=%1/%2/%3").arg(unit.itemCode, unit.uom).arg(unit.conversionFactor);
    // An item without drug details gets no drug line at all, which sets it apart from one whose
    // details are all defaults.
    if (const auto &info = item.drugInfo) {
        // Within this one line a field is known only by its position, so a new field needs a place
        // of its own in the list.
        fields << "drug=" + QStringList{text(info->manufacturingType), text(info->manufacturingCompany),
                                        text(info->keywords), text(info->warnings), text(info->notes),
                                        QString::number(info->fastMovingItem), QString::number(info->refrigeratorClass),
                                        QString::number(info->shortageItem), text(info->genericName),
                                        text(info->company1), text(info->country1), text(info->company2),
                                        text(info->country2), text(info->drugRegistrationNumber),
                                        QString::number(info->storageTemperature), text(info->activeIngredientsCsv),
                                        text(info->contractingClassification),
                                        text(info->contractingBlockClassification),
                                        text(info->narcoticDrugsClassification), info->activeIngredients.join(','),
                                        text(info->arabicName), text(info->drugRegistrationYear), text(info->shapeType)}
                                .join('|');
    }
    return fields;
}

// Flags alternate and the second item inverts them; every other field holds a value of its own.
POSItem itemWithEveryField(const QString &code, bool firstFlag)
{
    bool next = firstFlag;
    // next is captured by reference, so each call returns the current value and leaves the
    // opposite for the following call. The order of the flag() calls below therefore decides the
    // values: starting from true, batch, fast moving and shortage are true, serial and
    // refrigerator false.
    const auto flag = [&next] { return std::exchange(next, !next); };
    POSItem item(code, code + " full title");
    // Id and title are equal on purpose, because a stored item returns the group's id as its title
    // as well.
    item.itemGroup = LocalizedObject("Analgesics", "Analgesics");
    item.priceListRate = 12.25;
    item.imageUrl = "https://images.invalid/" + code;
    item.maxAllowedDiscountPercent = 7.5;
    item.barcodes = {code + "-EAN", code + "-UPC"};
    item.taxes = {ItemTax{"VAT", 14, code}, ItemTax{"City", 1.5, code}};
    item.uoms = {ItemUnitOfMeasurement{code, "Box", 1}, ItemUnitOfMeasurement{code, "Strip", 0.1}};
    item.defaultUOM = "Strip";
    item.maxAllowedQtyPerTransaction = 4;
    item.quantity = 33;
    item.isBatchRequired = flag();
    item.isSerialRequired = flag();
    item.description = "For pain";
    ItemDrugInfo &info = item.drugInfo.emplace();
    info.manufacturingType = "Local";
    info.manufacturingCompany = "Maker";
    info.keywords = "fever,pain";
    info.warnings = "Not for children";
    info.notes = "Take with water";
    info.fastMovingItem = flag();
    info.refrigeratorClass = flag();
    info.shortageItem = flag();
    info.genericName = "Acetaminophen";
    info.company1 = "First company";
    info.country1 = "Egypt";
    info.company2 = "Second company";
    info.country2 = "Jordan";
    info.drugRegistrationNumber = "REG-11";
    info.storageTemperature = 8.5;
    // This text and the activeIngredients list are separate fields. Nothing here derives one from
    // the other, so they are kept in step by hand.
    info.activeIngredientsCsv = "ING-1,ING-2";
    info.contractingClassification = "Class A";
    info.contractingBlockClassification = "Block B";
    info.narcoticDrugsClassification = "None listed";
    info.activeIngredients = {"ING-1", "ING-2"};
    // The one value outside ASCII, so text damaged on its way into or out of the database would
    // show here.
    info.arabicName = QString::fromUtf8("باراسيتامول");
    info.drugRegistrationYear = "2021";
    info.shapeType = "Tablet";
    return item;
}

} // namespace

TEST_F(POSItemRecordsTest, EveryFieldOfAnItemAndItsRowsReadsBackAsSaved)
{
    // Two passes give each flag both values, so a flag that is always read as true, or always as
    // false, fails in one of them. The first item is still stored during the second pass, so the
    // lookups must also choose by code.
    for (const bool firstFlag : {true, false}) {
        const QString code = firstFlag ? "ITEM-A" : "ITEM-B";
        const POSItem item = itemWithEveryField(code, firstFlag);
        const ItemPrice itemPrice{"P-" + code, code, "LOT-" + code, "Strip", "USD", 12.75, "Wholesale"};
        // The far expiry date keeps the lot unexpired whenever the test is run.
        const POSBatch batch{"LOT-" + code, "2024-01-02", "2099-03-04", code, 9.5};
        const POSSerial serial{"SN-" + code, code, "LOT-" + code, "Active"};
        await(repository().saveItems({item}));
        // The price names a lot that is saved only on the next line, so storing a price does not
        // depend on its batch being there.
        await(repository().saveItemPrices({itemPrice}));
        await(repository().saveBatches({batch}));
        await(repository().saveSerials({serial}));

        const auto stored = await(repository().tryGetById(code));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(itemFields(*stored), itemFields(item));
        EXPECT_EQ(await(repository().getItemPrice(code, "LOT-" + code)), itemPrice);
        EXPECT_EQ(await(repository().getBatchesByItemCode(code, QString())), std::vector<POSBatch>{batch});
        EXPECT_EQ(await(repository().getSerialsByItemCode(code, QString(), QString())), QList<POSSerial>{serial});
    }
}

// The cap must survive the round trip, or an offline sale could exceed it.
TEST_F(POSItemRecordsTest, ThePerSaleCapAndTheActiveIngredientsAreReadBack)
{
    await(repository().saveItems({drug("PARA", 14)}));
    // The column has a different name from the field maxAllowedQtyPerTransaction, so the raw value
    // is checked as well as the one read back.
    EXPECT_EQ(texts("SELECT maxAllowedQuantityForSales FROM POSItemEntity"), QStringList{"3.0"});

    const auto item = await(repository().tryGetById("PARA"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->maxAllowedQtyPerTransaction, 3);
    ASSERT_TRUE(item->drugInfo.has_value());
    EXPECT_EQ(item->drugInfo->activeIngredients, (QStringList{"ING-1", "ING-2"}));

    POSItem uncapped = drug("IBU", 14);
    // No cap has to come back as no cap, and not as a number such as 0, which would be a limit of
    // its own.
    uncapped.maxAllowedQtyPerTransaction.reset();
    await(repository().saveItems({uncapped}));
    EXPECT_FALSE(await(repository().tryGetById("IBU"))->maxAllowedQtyPerTransaction.has_value());
}

TEST_F(POSItemRecordsTest, AnItemWithoutDetailsGetsAnEmptyDrugRowAndNoIngredients)
{
    await(repository().saveItems({catalogueItem("GAUZE", "Gauze", "Supplies", 1)}));

    // saveItems writes a drug row even for an item without drug details. Such an item reads back
    // with drugInfo present but all defaults, so its presence alone does not show that a stored
    // item is a drug.
    EXPECT_EQ(count("DrugInfoEntity"), 1);
    EXPECT_EQ(count("POSDrugItemActiveIngredientEntity"), 0);
    const auto item = await(repository().tryGetById("GAUZE"));
    ASSERT_TRUE(item.has_value());
    ASSERT_TRUE(item->drugInfo.has_value());
    EXPECT_EQ(*item->drugInfo, ItemDrugInfo{});
    EXPECT_TRUE(item->taxes.isEmpty());
    EXPECT_TRUE(item->barcodes.isEmpty());
    EXPECT_TRUE(item->uoms.isEmpty());
}

TEST_F(POSItemRecordsTest, ItemsWithoutCodeTitleOrGroupAreRefused)
{
    POSItem noTitle = catalogueItem("X", "X", "Drugs", 1);
    noTitle.title.reset();
    POSItem noGroup = catalogueItem("Y", "Y", "Drugs", 1);
    noGroup.itemGroup.id.reset();
    // Each item goes in a call of its own, since in a shared list one refused item could account
    // for the failure of the others.
    for (const POSItem &item : {POSItem(std::nullopt, QStringLiteral("No code")), noTitle, noGroup})
        EXPECT_TRUE(awaitFailure(repository().saveItems({item})).has_value());
    EXPECT_EQ(count("POSItemEntity"), 0);
}

TEST_F(POSItemRecordsTest, SaveRewritesTheItemRowAlone)
{
    await(repository().saveItems({drug("PARA", 14)}));
    POSItem changed = drug("PARA", 99);
    changed.quantity = 2;
    changed.taxes.clear();
    changed.barcodes.clear();

    // save touches the item's own row, while saveItems writes the child rows as well. The quantity
    // becomes 2, but the emptied tax and barcode lists do not reach the store: VAT stays at 14 and
    // both barcodes remain.
    await(repository().save(changed));

    const auto item = await(repository().tryGetById("PARA"));
    EXPECT_DOUBLE_EQ(item->quantity, 2);
    EXPECT_EQ(item->taxes, drug("PARA", 14).taxes);
    EXPECT_EQ(item->barcodes.size(), 2);
}

TEST_F(POSItemRecordsTest, ARemovedBarcodeStaysAndDuplicatePricesKeepTheLast)
{
    await(repository().saveItems({drug("PARA", 14)}));
    POSItem fewer = drug("PARA", 14);
    fewer.barcodes = {"PARA-EAN"};
    // saveItems adds and updates the rows it is given but does not delete those left out. PARA-UPC
    // is no longer in the list and its row stays, so the count is still 2.
    await(repository().saveItems({fewer}));
    EXPECT_EQ(count("POSItemBarcodeEntity"), 2);

    // One id twice in the same list is no error: the later entry overwrites the earlier, leaving
    // one row with rate 2.
    await(repository().saveItemPrices({price("P1", "PARA", QStringLiteral("B1"), 1),
                                       price("P1", "PARA", QStringLiteral("B1"), 2)}));
    EXPECT_EQ(texts("SELECT rate FROM POSItemPriceEntity"), QStringList{"2.0"});
}

TEST_F(POSItemRecordsTest, ASerialOfAnUnstoredItemFailsItsWholeList)
{
    await(repository().saveItems({drug("PARA", 14)}));
    // S1 names a stored item and would be accepted alone. It is dropped together with S2 because
    // the list is stored whole or not at all.
    EXPECT_TRUE(awaitFailure(repository().saveSerials({POSSerial{"S1", "PARA", std::nullopt, "Active"},
                                                        POSSerial{"S2", "GONE", std::nullopt, "Active"}}))
                    .has_value());
    EXPECT_EQ(count("POSItemSerialEntity"), 0);
}

TEST_F(POSItemRecordsTest, BarcodeLookupIsExactAndCaseSensitive)
{
    POSItem item = drug("PARA", 14);
    // The second barcode holds quotes and SQL words. It must be stored and found as plain text,
    // which works only if the value does not become part of the statement.
    item.barcodes = {"abc-123", "x' OR '1'='1"};
    await(repository().saveItems({item}));

    const std::vector<std::pair<QString, bool>> cases{
        {"abc-123", true}, {"ABC-123", false}, {"abc", false}, {"", false}, {"x' OR '1'='1", true}, {"nothing", false}};
    for (const auto &[barcode, found] : cases) {
        const auto result = await(repository().tryFindByBarcode(barcode));
        EXPECT_EQ(result.has_value(), found) << barcode.toStdString();
        if (result) {
            EXPECT_EQ(result->id, "PARA");
        }
    }
}

TEST_F(POSItemRecordsTest, PriceByBatch)
{
    await(repository().saveItems({drug("PARA", 14)}));
    await(repository().saveItemPrices({price("P1", "PARA", QStringLiteral("B1"), 10), price("P2", "PARA", std::nullopt, 11)}));

    const auto found = await(repository().getItemPrice("PARA", "B1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, price("P1", "PARA", QStringLiteral("B1"), 10));
    // A batch without a price of its own does not fall back to P2, the price without a batch, and
    // b1 does not match B1 because letter case counts.
    for (const char *batch : {"", "B2", "b1"})
        EXPECT_FALSE(await(repository().getItemPrice("PARA", batch)).has_value()) << batch;
    // IBU was never saved here: an unknown item gives an empty result, not a failure.
    EXPECT_FALSE(await(repository().getItemPrice("IBU", "B1")).has_value());
    EXPECT_EQ(texts("SELECT count(*) FROM POSItemPriceEntity WHERE batchId IS NULL"), QStringList{"1"});
}

TEST_F(POSItemRecordsTest, UnitsOfAnItem)
{
    await(repository().saveItems({drug("PARA", 14), drug("IBU", 14)}));

    // The unit comes first and the item code second. Both are texts, so swapped arguments would
    // compile and simply find nothing.
    EXPECT_EQ(await(repository().getUnitOfMeasurement("Strip", "PARA")), (ItemUnitOfMeasurement{"PARA", "Strip", 0.1}));
    EXPECT_FALSE(await(repository().getUnitOfMeasurement("Bottle", "PARA")).has_value());
    EXPECT_FALSE(await(repository().getUnitOfMeasurement("Strip", "NONE")).has_value());

    const auto rows = await(repository().getItemUnitOfMeasures("PARA"));
    // IBU has two units stored as well, so a count of 2 shows that only the rows of PARA were
    // returned.
    ASSERT_EQ(rows.size(), 2u);
    for (const auto &row : rows) {
        EXPECT_EQ(row.itemCode, "PARA");
        // drug() sets no dbId, so a value here must come from the stored row.
        EXPECT_TRUE(row.dbId.has_value());
    }
}

TEST_F(POSItemRecordsTest, ActiveSerialsOfAnItem)
{
    await(repository().saveItems({drug("PARA", 14), drug("IBU", 14)}));
    // Three of the rows must stay out of the results: SN-102 has been delivered, SN-103 has its
    // status in small letters, and SN-200 belongs to another item.
    await(repository().saveSerials({POSSerial{"SN-100", "PARA", QStringLiteral("LOT-A"), "Active"},
                                     POSSerial{"SN-101", "PARA", std::nullopt, "Active"},
                                     POSSerial{"SN-102", "PARA", QStringLiteral("LOT-A"), "Delivered"},
                                     POSSerial{"SN-103", "PARA", QStringLiteral("LOT-B"), "active"},
                                     POSSerial{"SN-200", "IBU", QStringLiteral("LOT-A"), "Active"}}));

    struct Case
    {
        const char *serialText;
        const char *batchText;
        QStringList expected;
    };
    // Serial text may match any part of a number and ignores case, so sn-10 finds both SN-100 and
    // SN-101. Batch text ignores case too: lot-a gives SN-100 alone, as SN-101 has no lot. LOT-B
    // gives nothing, because its one serial fails the exact comparison of the status.
    const std::vector<Case> cases{
        {"", "", {"SN-100", "SN-101"}},
        {"101", "", {"SN-101"}},
        {"sn-10", "", {"SN-100", "SN-101"}},
        {"", "lot-a", {"SN-100"}},
        {"", "LOT-B", {}},
    };
    for (const Case &c : cases) {
        QStringList found;
        for (const POSSerial &serial : await(repository().getSerialsByItemCode("PARA", c.serialText, c.batchText)))
            found << serial.serialNumber;
        // Sorted before comparing, so the order in which the repository returns serials is not
        // part of this test.
        found.sort();
        EXPECT_EQ(found, c.expected) << c.serialText << " / " << c.batchText;
    }
}

// A scanner or a paste can deliver any length: the store answers with its own message, not SQLite's.
TEST_F(POSItemRecordsTest, OverlongCodesAreRefusedWithTheStoresOwnMessage)
{
    // One character over the limit of 256, the shortest text that must be refused.
    const QString tooLong(257, QLatin1Char('7'));
    // Each call is wrapped in a function so that it runs inside the loop, where a failure is
    // reported under its name. PARA is not stored in this test, so the refusal does not depend on
    // the item being there.
    const std::vector<std::pair<const char *, std::function<std::optional<std::string>()>>> calls{
        {"barcode", [&] { return awaitFailure(repository().tryFindByBarcode(tooLong)); }},
        {"item code", [&] { return awaitFailure(repository().tryGetById(tooLong)); }},
        {"batch text", [&] { return awaitFailure(repository().getBatchesByItemCode("PARA", tooLong)); }},
        {"serial text", [&] { return awaitFailure(repository().getSerialsByItemCode("PARA", tooLong, QString())); }},
        {"serial of a batch", [&] { return awaitFailure(repository().getBatchWithSpecificSerial("PARA", tooLong)); }},
    };
    for (const auto &[name, call] : calls) {
        const auto error = call();
        // Stops here when a call did not fail, because the next line reads the message out of the
        // optional.
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_NE(error->find("longer than 256 characters"), std::string::npos) << *error;
    }
    // Exactly 256 characters is still allowed: the lookup runs and finds nothing instead of
    // failing.
    EXPECT_FALSE(await(repository().tryFindByBarcode(QString(256, QLatin1Char('7')))).has_value());
}

// The service's stock cannot know the sales and returns this till has not sent yet: a download
// written over the store keeps what those did (a serial sold offline stays sold, the quantities stay
// lowered), while a sale the service holds is in its stock already. Once they are sent, the
// service's stock stands as it comes.
TEST_F(POSItemRecordsTest, ADownloadKeepsWhatTheSalesAndReturnsNotYetSentDidToTheStock)
{
    // Writes the same stock each time it is called, so any difference between two downloads comes
    // from the transactions recorded in the store.
    const auto download = [this] {
        await(repository().saveItems({catalogueItem("PARA", "Paracetamol", "Drugs", 50), catalogueItem("PHONE", "Phone", "Devices", 9)}));
        await(repository().saveBatches({POSBatch{"LOT-A", std::nullopt, std::nullopt, "PARA", 30}}));
        await(repository().saveSerials({POSSerial{"SN-1", "PHONE", std::nullopt, "Active"}, POSSerial{"SN-2", "PHONE", std::nullopt, "Delivered"},
                                        POSSerial{"SN-3", "PHONE", std::nullopt, "Active"}}));
    };
    const auto stock = [this] {
        // Puts item quantities, batch quantities and serial statuses into one sorted list of
        // name=value texts, so a single comparison covers all three tables.
        return texts("SELECT itemCode || '=' || quantity FROM POSItemEntity UNION ALL SELECT batchId || '=' || batchQty FROM POSItemBatchEntity "
                     "UNION ALL SELECT serialNumber || '=' || status FROM POSItemSerialEntity ORDER BY 1");
    };
    download();
    POSTransactionRepository sales(m_database, QStringLiteral("en"));
    QStringList made;
    // Adds the new transaction's local id to made, which ends up holding those not yet sent.
    // ASSERT_TRUE returns only from this lambda, so after a failure the test goes on without that
    // id.
    const auto make = [&](const QString &type, QList<POSTransactionItem> lines) {
        POSTransaction record = sampleSale(1);
        record.transactionType = type;
        record.items = std::move(lines);
        ASSERT_TRUE(await(sales.createTransaction(record)));
        made << record.posTransactionId.value_or(QString());
    };
    // Serves return lines too: the quantity stays positive, and the transaction's type decides
    // whether stock goes out or comes back.
    const auto sold = [](const QString &code, double quantity, std::optional<QString> batch, std::optional<QString> serial) {
        POSTransactionItem line;
        line.id = code;
        line.title = code;
        line.quantity = quantity;
        line.batchNumber = std::move(batch);
        line.serialNumber = std::move(serial);
        return line;
    };
    // Sent: SN-2. Not sent: two strips of the lot and SN-1 sold; SN-3 sold and then returned.
    make(QStringLiteral("Sales"), {sold("PHONE", 1, std::nullopt, QStringLiteral("SN-2"))});
    // takeLast also removes the id from made, so the loop near the end does not mark this sale as
    // sent a second time.
    await(sales.setTransactionAsSynced(made.takeLast(), QDateTime::currentDateTime()));
    make(QStringLiteral("Sales"), {sold("PARA", 2, QStringLiteral("LOT-A"), std::nullopt), sold("PHONE", 1, std::nullopt, QStringLiteral("SN-1"))});
    make(QStringLiteral("Sales"), {sold("PHONE", 1, std::nullopt, QStringLiteral("SN-3"))});
    make(QStringLiteral("Returns"), {sold("PHONE", 1, std::nullopt, QStringLiteral("SN-3"))});

    download();
    // The lot goes from 30 to 28 and PARA from 50 to 48 for the two strips. PHONE is 9 less SN-1
    // and SN-3 plus the returned SN-3, which makes 8; the sale of SN-2 was sent, so it is not
    // taken off again. SN-1 stays Delivered although the download calls it Active.
    EXPECT_EQ(stock(), (QStringList{"LOT-A=28.0", "PARA=48.0", "PHONE=8.0", "SN-1=Delivered", "SN-2=Delivered", "SN-3=Active"}));
    QStringList offered;
    // Of the three phones only SN-3 is Active at this point, so it is the only one that may be
    // offered for a sale.
    for (const POSSerial &serial : await(repository().getSerialsByItemCode(QStringLiteral("PHONE"), {}, {}, SerialUse::Sale)))
        offered << serial.serialNumber;
    EXPECT_EQ(offered, QStringList{"SN-3"});

    for (const QString &localId : made)
        await(sales.setTransactionAsSynced(localId, QDateTime::currentDateTime()));
    // With nothing left to send, the downloaded values stand unaltered. Even SN-1 turns Active
    // again, because this download still lists it so.
    download();
    EXPECT_EQ(stock(), (QStringList{"LOT-A=30.0", "PARA=50.0", "PHONE=9.0", "SN-1=Active", "SN-2=Delivered", "SN-3=Active"}));
}
