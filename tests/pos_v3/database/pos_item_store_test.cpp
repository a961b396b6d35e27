/*
 * Checks how batches and serials are stored and looked up, mostly through their DAOs and partly
 * through the item repository. Each test starts with the items PARA and IBU, writes rows, and
 * reads back either the raw rows, to see keys and nulls, or the lookup results. The main rules are
 * that a save updates the row of the same key, that a failing list leaves nothing behind, and that
 * expiry limits the search by item but not the lookup by serial.
 */
#include "pos_store_fixture.h"
#include "support/await.h"

#include "pos_v3/database/daos/pos_item_batch_dao.h"
#include "pos_v3/database/daos/pos_item_serial_dao.h"
#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QDate>

namespace {

// Sorted, so the comparisons do not depend on the order in which a lookup returns its rows.
QStringList batchIds(const auto &batches)
{
    QStringList ids;
    for (const auto &batch : batches)
        ids << batch.batchId;
    ids.sort();
    return ids;
}

class POSItemStoreTest : public POSStoreTest
{
protected:
    void SetUp() override
    {
        POSStoreTest::SetUp();
        addItem(QStringLiteral("PARA"));
        addItem(QStringLiteral("IBU"));
    }

    POSItemBatchDAO &batches() { return m_database->dao<POSItemBatchDAO>(); }
    POSItemSerialDAO &serials() { return m_database->dao<POSItemSerialDAO>(); }
};

} // namespace

TEST_F(POSItemStoreTest, BatchUpsertKeepsTheStoredKeyAndWritesAbsentFieldsAsNull)
{
    await(batches().insertOrUpdate(batch("B1", "PARA", 10, QStringLiteral("2030-01-01"))));
    const qint64 key = *rows<POSItemBatchEntity>().front().dbId;

    // The same batch id and item, now without dates: the quantity goes from 10 to 4 and both dates
    // must become null instead of keeping their old values, while dbId stays the same.
    POSItemBatchEntity second = batch("B1", "PARA", 4);
    second.productionDate.reset();
    await(batches().saveEntities({second}));

    const auto stored = rows<POSItemBatchEntity>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().dbId, key);
    EXPECT_DOUBLE_EQ(stored.front().batchQty, 4);
    EXPECT_FALSE(stored.front().expiryDate.has_value());
    EXPECT_FALSE(stored.front().productionDate.has_value());
}

TEST_F(POSItemStoreTest, SerialUpsertKeepsTheStoredKeyAndDropsTheBatchNumber)
{
    await(serials().insertOrUpdate(serial("S1", "PARA", QStringLiteral("B1"), "Active")));
    const qint64 key = *rows<POSItemSerialEntity>().front().dbId;

    await(serials().saveEntities({serial("S1", "PARA", std::nullopt, "Delivered")}));

    const auto stored = rows<POSItemSerialEntity>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().dbId, key);
    EXPECT_EQ(stored.front().status, "Delivered");
    EXPECT_FALSE(stored.front().batchNumber.has_value());
}

TEST_F(POSItemStoreTest, SaveEntitiesKeepsNoneOfAListWithABrokenRow)
{
    // The two valid rows come before the broken one, so a count of 0 shows that they are not kept
    // either. B3 names an item that was never added.
    EXPECT_TRUE(awaitFailure(batches().saveEntities(
        {batch("B1", "PARA", 1), batch("B2", "IBU", 1), batch("B3", "NOT-STORED", 1)})).has_value());
    EXPECT_EQ(count("POSItemBatchEntity"), 0);
}

TEST_F(POSItemStoreTest, TwoStoredRowsOfOneKeyFailTheLookupAndTheUpsertWithoutAWrite)
{
    // insert() puts in both rows as they are, so one batch id and item is stored twice, which the
    // upsert would have merged.
    insert(batch("B1", "PARA", 1));
    insert(batch("B1", "PARA", 2));

    EXPECT_TRUE(awaitFailure(batches().getById(QStringLiteral("B1"))).has_value());
    // B0 is valid and comes first; the quantities 1 and 2 afterwards show that neither its 5 nor
    // the 9 was written.
    EXPECT_TRUE(awaitFailure(batches().saveEntities({batch("B0", "IBU", 5), batch("B1", "PARA", 9)})).has_value());
    QList<double> quantities;
    for (const auto &row : rows<POSItemBatchEntity>())
        quantities << row.batchQty;
    EXPECT_EQ(quantities, QList<double>({1, 2}));
}

TEST_F(POSItemStoreTest, BatchSearchLeavesOutExpiredBatchesOnly)
{
    // Quantity plays no part: EMPTY-lot has 0 and is still found. EXP-YESTERDAY also contains an
    // "x" but stays out of that search because it has expired.
    await(batches().saveEntities({batch("EXP-YESTERDAY", "PARA", 5, utcDay(-1)),
                                  batch("EXP-TODAY", "PARA", 5, utcDay(0)),
                                  batch("NO-EXPIRY", "PARA", 5),
                                  batch("EMPTY-lot", "PARA", 0, utcDay(30)),
                                  batch("OTHER-ITEM", "IBU", 5)}));

    EXPECT_EQ(batchIds(await(batches().getBatchesByItemCode("PARA", ""))),
              QStringList({"EMPTY-lot", "EXP-TODAY", "NO-EXPIRY"}));
    // LIKE: a substring, ASCII case ignored.
    EXPECT_EQ(batchIds(await(batches().getBatchesByItemCode("PARA", "LOT"))), QStringList({"EMPTY-lot"}));
    EXPECT_EQ(batchIds(await(batches().getBatchesByItemCode("PARA", "x"))), QStringList({"EXP-TODAY", "NO-EXPIRY"}));

    POSItemRepository repository(m_database);
    const auto found = await(repository.getBatchesByItemCode("PARA", "today"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), (POSBatch{"EXP-TODAY", QStringLiteral("2024-01-01"), utcDay(0), "PARA", 5}));
}

TEST_F(POSItemStoreTest, BatchesByIdsWithAnEmptyListFindNothing)
{
    await(batches().saveEntities({batch("B1", "PARA", 1)}));
    // An empty id list must mean no batches, not all of them, and an unknown id such as B9 is
    // skipped without an error.
    EXPECT_TRUE(await(batches().getBatches({})).empty());
    EXPECT_EQ(batchIds(await(batches().getBatches({"B1", "B9"}))), QStringList({"B1"}));
}

TEST_F(POSItemStoreTest, BatchOfASerialOnlyForAnActiveSerialWithAStoredBatch)
{
    // The batch expired ten days ago and is still returned for its active serial, so this lookup
    // does not filter by expiry.
    await(batches().saveEntities({batch("OLD", "PARA", 2, utcDay(-10))}));
    await(serials().saveEntities({serial("ACTIVE-OLD", "PARA", QStringLiteral("OLD"), "Active"),
                                  serial("DELIVERED", "PARA", QStringLiteral("OLD"), "Delivered"),
                                  serial("NO-BATCH", "PARA", std::nullopt, "Active"),
                                  serial("LOST-BATCH", "PARA", QStringLiteral("GONE"), "Active")}));
    POSItemRepository repository(m_database);

    const auto expired = await(repository.getBatchWithSpecificSerial("PARA", "ACTIVE-OLD"));
    ASSERT_TRUE(expired.has_value());
    EXPECT_EQ(expired->batchId, "OLD");
    // Each serial fails for its own reason, in this order: not active, no batch number, a batch
    // that is not stored, a serial that is not stored.
    for (const char *serialNumber : {"DELIVERED", "NO-BATCH", "LOST-BATCH", "UNKNOWN"}) {
        SCOPED_TRACE(serialNumber);
        EXPECT_FALSE(await(repository.getBatchWithSpecificSerial("PARA", serialNumber)).has_value());
    }
    // The serial alone is not enough; the item code has to agree with it.
    EXPECT_FALSE(await(repository.getBatchWithSpecificSerial("IBU", "ACTIVE-OLD")).has_value());
}
