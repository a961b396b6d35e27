/*
 * Checks the stored page cursors of the master data load, one row per profile. save() writes a
 * whole row, updateCursor() changes one of its three cursors, and the tests read back through
 * getByProfileId() and cursor().
 */
#include "pos_store_fixture.h"

#include "pos_v3/database/daos/pos_master_data_load_state_dao.h"

namespace {

using Cursor = PosMasterDataLoadStateDao::Cursor;

class PosMasterDataLoadStateDaoTest : public POSStoreTest
{
protected:
    PosMasterDataLoadStateDao &dao() { return m_database->dao<PosMasterDataLoadStateDao>(); }
};

} // namespace

TEST_F(PosMasterDataLoadStateDaoTest, SavingReplacesTheWholeRowOfTheProfile)
{
    await(dao().save({"P1", QStringLiteral("item-7"), QStringLiteral("cust-3"), QStringLiteral("price-2")}));
    // The absent cursors must overwrite cust-3 and price-2 with null; a merge would keep them, and
    // a plain insert would leave two rows.
    await(dao().save({"P1", QStringLiteral("item-8"), std::nullopt, std::nullopt}));

    EXPECT_EQ(count(QStringLiteral("PosMasterDataLoadStateEntity")), 1);
    const auto row = await(dao().getByProfileId(QStringLiteral("P1")));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->nextItemPageId, "item-8");
    EXPECT_FALSE(row->nextCustomerPageId.has_value());
    EXPECT_FALSE(row->nextItemPriceId.has_value());
}

TEST_F(PosMasterDataLoadStateDaoTest, UpdatingOneCursorKeepsTheOthersPerProfile)
{
    EXPECT_FALSE(await(dao().getByProfileId(QStringLiteral("P1"))).has_value());
    EXPECT_FALSE(await(dao().cursor(QStringLiteral("P1"), Cursor::ItemPage)).has_value());

    // No row for P1 exists yet, so this first update has to create it, with the other two cursors
    // empty.
    await(dao().updateCursor(QStringLiteral("P1"), Cursor::ItemPage, QStringLiteral("item-2")));
    auto row = await(dao().getByProfileId(QStringLiteral("P1")));
    ASSERT_TRUE(row.has_value());
    EXPECT_FALSE(row->nextCustomerPageId.has_value());
    EXPECT_FALSE(row->nextItemPriceId.has_value());

    await(dao().updateCursor(QStringLiteral("P1"), Cursor::ItemPricePage, QStringLiteral("price-5")));
    await(dao().updateCursor(QStringLiteral("P1"), Cursor::CustomerPage, QStringLiteral("cust-9")));
    // The same cursor for another profile: P1 must keep item-2, and P2 must not pick up P1's
    // customer cursor.
    await(dao().updateCursor(QStringLiteral("P2"), Cursor::ItemPage, QStringLiteral("other")));

    EXPECT_EQ(await(dao().cursor(QStringLiteral("P1"), Cursor::ItemPage)), "item-2");
    EXPECT_EQ(await(dao().cursor(QStringLiteral("P1"), Cursor::ItemPricePage)), "price-5");
    EXPECT_EQ(await(dao().cursor(QStringLiteral("P1"), Cursor::CustomerPage)), "cust-9");
    EXPECT_FALSE(await(dao().cursor(QStringLiteral("P2"), Cursor::CustomerPage)).has_value());
    EXPECT_EQ(await(dao().cursor(QStringLiteral("P2"), Cursor::ItemPage)), "other");
}
