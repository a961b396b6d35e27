#include "pos_v3/database/entities/pos_payment_entity.h"
#include "pos_v3/database/entities/pos_transaction_entity.h"
#include "pos_v3/database/entities/pos_item_view.h"
#include "pos_v3/database/entities/pos_translation_entity.h"
#include "pos_v3/database/pos_database.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

POSTransactionEntity shiftSale(const QString &shiftId)
{
    POSTransactionEntity row;
    row.transactionType = QStringLiteral("Sales");
    row.shiftId = shiftId;
    row.userId = QStringLiteral("cashier");
    row.deviceId = QStringLiteral("device-1");
    row.customerId = QStringLiteral("CUST-1");
    row.grandTotal = 12.5;
    row.currency = QStringLiteral("EGP");
    row.timestamp = QStringLiteral("2024-05-01T10:20:30.123Z");
    row.isSynced = false;
    return row;
}

class POSDatabaseTest : public ::testing::Test
{
protected:
    std::shared_ptr<POSDatabase> open() { return await(POSDatabase::open(m_dir.filePath(QStringLiteral("POS-test.db")))); }

    QTemporaryDir m_dir;
};

TEST_F(POSDatabaseTest, NewFileHasTheFullSchemaAtVersion15)
{
    auto database = open();
    const auto count = [&](const char *type) {
        return await(database->run([type](SqlConnection &connection) {
            return *connection.queryInteger(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ?1 "
                                                           "AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'vendora_%'"),
                                            {type});
        }));
    };
    EXPECT_EQ(count("table"), 48);
    EXPECT_EQ(count("index"), 25);
    EXPECT_EQ(count("view"), 1);
    EXPECT_EQ(await(database->run([](SqlConnection &connection) { return connection.userVersion(); })), 15);
}

// A committed sale must survive power loss: write-ahead log with a sync at every commit.
TEST_F(POSDatabaseTest, AcceptedFileCommitsThroughADurableWriteAheadLog)
{
    auto database = open();
    const auto pragma = [&](const char *name) {
        return await(database->run([name](SqlConnection &connection) {
            return connection.queryTexts(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        }));
    };
    EXPECT_EQ(pragma("journal_mode"), QStringList{"wal"});
    EXPECT_EQ(pragma("synchronous"), QStringList{"2"});
}

TEST_F(POSDatabaseTest, EntityRoundTripKeepsNullsFlagsAndAssignsKeys)
{
    auto database = open();
    auto row = shiftSale(QStringLiteral("SHIFT-1"));
    row.needsReview = true;
    const qint64 key = await(database->run([row](SqlConnection &connection) { return connection.insert(row); }));
    const auto stored = await(database->run([key](SqlConnection &connection) {
        return connection.queryOne<POSTransactionEntity>(
            QStringLiteral("SELECT * FROM POSTransactionEntity WHERE dbTransactionId = ?1"), {key});
    }));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->dbTransactionId, key);
    EXPECT_EQ(stored->transactionId, std::nullopt);
    EXPECT_EQ(stored->isSynced, false);
    EXPECT_EQ(stored->hasFailed, std::nullopt);
    EXPECT_EQ(stored->needsReview, true);
    EXPECT_EQ(stored->grandTotal, 12.5);
    EXPECT_EQ(stored->customerId, QStringLiteral("CUST-1"));
}

TEST_F(POSDatabaseTest, ForeignKeysAreEnforced)
{
    auto database = open();
    POSPaymentEntity orphan;
    orphan.dbTransactionId = 999;
    orphan.paymentMethod = QStringLiteral("Cash");
    const auto error =
        awaitFailure(database->run([orphan](SqlConnection &connection) { return connection.insert(orphan); }));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("FOREIGN KEY"), std::string::npos);
}

TEST_F(POSDatabaseTest, FailingTransactionLeavesNothingAndJoinedBodiesShareIt)
{
    auto database = open();
    EXPECT_TRUE(awaitFailure(database->transaction([](SqlConnection &connection) {
                     const qint64 key = connection.insert(shiftSale(QStringLiteral("SHIFT-1")));
                     // The inner body joins the open transaction, so its failure undoes the outer insert too.
                     connection.transaction([key](SqlConnection &inner) {
                         POSPaymentEntity payment;
                         payment.dbTransactionId = key;
                         payment.paymentMethod = QStringLiteral("Cash");
                         inner.insert(payment);
                         inner.insert(shiftSale(QStringLiteral("SHIFT-1")), OnConflict::Abort);
                         POSPaymentEntity orphan = payment;
                         orphan.dbTransactionId = key + 100;
                         inner.insert(orphan);
                     });
                 }))
                    .has_value());
    const auto rows = await(database->run([](SqlConnection &connection) {
        return *connection.queryInteger(QStringLiteral(
            "SELECT (SELECT count(*) FROM POSTransactionEntity) + (SELECT count(*) FROM POSPaymentEntity)"));
    }));
    EXPECT_EQ(rows, 0);
}

TEST_F(POSDatabaseTest, ReplaceAndUpdateUseTheRowKey)
{
    auto database = open();
    POSTranslationEntity title{QStringLiteral("en"), QStringLiteral("CUST-1"), QStringLiteral("Walk-in")};
    await(database->run([](SqlConnection &connection) {
        connection.executeScript(QStringLiteral("INSERT INTO POSTranslationEntity VALUES ('en', 'EGP', 'Pound');"
                                                "INSERT INTO POSTranslationEntity VALUES ('ar', 'EGP', 'جنيه');"));
    }));
    auto later = title;
    later.translationValue = QStringLiteral("Walk-in customer");
    await(database->run([title, later](SqlConnection &connection) {
        connection.insert(title, OnConflict::Replace);
        connection.insert(later, OnConflict::Replace);
    }));
    auto rows = await(database->run([](SqlConnection &connection) {
        return connection.query<POSTranslationEntity>(
            QStringLiteral("SELECT * FROM POSTranslationEntity WHERE translationKey = ?1"), {QStringLiteral("CUST-1")});
    }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().translationValue, QStringLiteral("Walk-in customer"));
    EXPECT_EQ(await(database->run([](SqlConnection &connection) {
                  return *connection.queryInteger(QStringLiteral("SELECT count(*) FROM POSTranslationEntity"));
              })),
              3);

    auto row = shiftSale(QStringLiteral("SHIFT-1"));
    row.dbTransactionId = await(database->run([row](SqlConnection &connection) { return connection.insert(row); }));
    row.notes = QStringLiteral("edited");
    row.grandTotal = 3;
    EXPECT_EQ(await(database->run([row](SqlConnection &connection) { return connection.update(row); })), 1);
    const auto stored = await(database->run([](SqlConnection &connection) {
        return connection.queryOne<POSTransactionEntity>(QStringLiteral("SELECT * FROM POSTransactionEntity"));
    }));
    EXPECT_EQ(stored->notes, QStringLiteral("edited"));
    EXPECT_EQ(stored->grandTotal, 3.0);
}

} // namespace

namespace {

qint64 count(POSDatabase &database, const QString &sql)
{
    return await(database.run([sql](SqlConnection &connection) { return *connection.queryInteger(sql); }));
}

TEST_F(POSDatabaseTest, ItemViewPairsEveryBatchSerialAndBarcodeOfAnItem)
{
    auto database = open();
    await(database->run([](SqlConnection &connection) {
        connection.executeScript(QStringLiteral(
            "INSERT INTO POSItemEntity VALUES ('A', 'Aspirin', 'Drugs', 1, 1, NULL, NULL, NULL, 0, 5, 10, 'Box', '', NULL);"
            "INSERT INTO POSItemEntity VALUES ('G', 'Gauze', 'Care', 0, 0, NULL, NULL, NULL, 0, 1, 3, 'Unit', '', NULL);"
            "INSERT INTO POSItemBatchEntity (batchId, itemCode, batchQty) VALUES ('B1', 'A', 4), ('B2', 'A', 6);"
            "INSERT INTO POSItemSerialEntity (serialNumber, itemCode, batchNumber, status) VALUES "
            "('S1', 'A', 'B1', 'Active'), ('S2', 'A', 'B2', 'Active'), ('S3', 'A', NULL, 'Delivered');"
            "INSERT INTO POSItemBarcodeEntity (barcode, itemCode) VALUES ('111', 'A'), ('222', 'A');"));
    }));
    EXPECT_EQ(count(*database, QStringLiteral("SELECT count(*) FROM POSItemView WHERE id = 'A'")), 12);
    const auto gauze = await(database->run([](SqlConnection &connection) {
        return connection.query<POSItemView>(QStringLiteral("SELECT * FROM POSItemView WHERE id = 'G'"));
    }));
    ASSERT_EQ(gauze.size(), 1u);
    EXPECT_EQ(gauze.front().title, QStringLiteral("Gauze"));
    EXPECT_EQ(gauze.front().batchNumber, std::nullopt);
    EXPECT_EQ(gauze.front().barcode, std::nullopt);

    // Deleting an item takes its batches and serials with it.
    await(database->run([](SqlConnection &connection) {
        connection.execute(QStringLiteral("DELETE FROM POSItemEntity WHERE itemCode = ?1"), {QStringLiteral("A")});
    }));
    EXPECT_EQ(count(*database, QStringLiteral("SELECT count(*) FROM POSItemBatchEntity")), 0);
    EXPECT_EQ(count(*database, QStringLiteral("SELECT count(*) FROM POSItemSerialEntity")), 0);
}

TEST_F(POSDatabaseTest, UniqueIndexesKeepOneRowPerKey)
{
    auto database = open();
    const auto fails = [&](const char *sql) {
        return awaitFailure(database->run([sql](SqlConnection &connection) {
                   connection.executeScript(QString::fromUtf8(sql));
               }))
            .has_value();
    };
    EXPECT_FALSE(fails("INSERT INTO POSPaymentMethodEntity (allowInReturns, posProfile, id, title) VALUES "
                       "(1, 'P1', 'Cash', 'Cash'), (1, 'P2', 'Cash', 'Cash')"));
    EXPECT_TRUE(fails("INSERT INTO POSPaymentMethodEntity (allowInReturns, posProfile, id, title) VALUES "
                      "(0, 'P1', 'Cash', 'Cash again')"));
    EXPECT_TRUE(fails("INSERT INTO SalesTaxEntity (rate, isIncluded, posProfile, id, title) VALUES "
                      "(14, 1, 'P1', 'VAT', 'VAT'), (5, 0, 'P1', 'VAT', 'VAT')"));
    EXPECT_TRUE(fails("INSERT INTO POSTerritoryEntity (id, title) VALUES ('T', 'Cairo'), ('T', 'Giza')"));
    // A customer id is unique when present; customers without one may coexist.
    EXPECT_FALSE(fails("INSERT INTO POSCustomerEntity (id, title, customerGroupId, totalUnpaid, creditLimit) VALUES "
                       "(NULL, 'A', 'G', 0, 0), (NULL, 'B', 'G', 0, 0), ('C1', 'C', 'G', 0, 0)"));
    EXPECT_TRUE(fails("INSERT INTO POSCustomerEntity (id, title, customerGroupId, totalUnpaid, creditLimit) VALUES "
                      "('C1', 'D', 'G', 0, 0)"));
    EXPECT_TRUE(fails("INSERT INTO POSShiftAmountEntity (dbShiftId, paymentMethod, amount) VALUES (7, 'Cash', 1)"));
}

} // namespace
