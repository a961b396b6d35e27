/*
 * Checks the transaction repository against an SQLite store: a sale is built in memory, written by
 * createTransaction, then read back through the repository's queries and straight from the tables.
 * The tests start from storedSale and change the part they are about, so its amounts underlie many
 * expected numbers. createTransaction fills in the offline id of the sale it is given, and that id
 * is the key for marking the sale synced or failed, or for taking it back. Those marks decide
 * which queues and counts a sale shows up in. Writing a sale also moves item, batch and serial
 * stock.
 */
#include "pos_store_fixture.h"
#include "support/await.h"

#include <gmock/gmock.h>

#include "pos_v3/database/daos/pos_item_batch_dao.h"
#include "pos_v3/database/daos/pos_item_serial_dao.h"
#include "pos_v3/database/daos/pos_transaction_dao.h"
#include "pos_v3/database/entities/pos_item_entity.h"
#include "pos_v3/database/entities/pos_payment_entity.h"
#include "pos_v3/database/entities/pos_transaction_entity.h"
#include "pos_v3/database/entities/pos_transaction_item_entity.h"
#include "pos_v3/database/pos_timestamp.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QTimeZone>

using ::testing::HasSubstr;
using ::testing::Optional;

namespace {

POSTransactionItem line(const QString &itemCode, int lineNumber, double quantity,
                        std::optional<QString> batchNumber = std::nullopt,
                        std::optional<QString> serialNumber = std::nullopt)
{
    POSTransactionItem item;
    item.id = itemCode;
    item.title = itemCode + QStringLiteral(" title");
    item.priceListRate = 12.5;
    item.discountValue = 1.25;
    item.quantity = quantity;
    item.lineNumber = lineNumber;
    item.batchNumber = std::move(batchNumber);
    item.serialNumber = std::move(serialNumber);
    return item;
}

// The amounts agree for the default line: 2 x (12.5 - 1.25) = 22.5. They are not worked out again
// for other items, so a test that passes its own lines still gets a grand total of 22.5.
POSTransaction storedSale(QList<POSTransactionItem> items = {line("PARA", 0, 2)})
{
    POSTransaction transaction;
    transaction.transactionType = QStringLiteral("Sales");
    transaction.shiftId = QStringLiteral("SHIFT-1");
    transaction.userId = QStringLiteral("cashier");
    transaction.deviceId = QStringLiteral("device-1");
    transaction.deviceName = QStringLiteral("Till 1");
    // Set in UTC and then turned to local time, so the instant is the same in whatever zone the
    // test runs. The 123 ms show whether the store keeps fractions of a second.
    transaction.timestamp = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123), QTimeZone::utc()).toLocalTime();
    transaction.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    transaction.customer = LocalizedObject{QStringLiteral("CUST-1"), QStringLiteral("Walk-in")};
    transaction.grandTotal = 22.5;
    transaction.changeAmount = 7.5;
    transaction.notes = QStringLiteral("wrap it");
    // An explicit false, while bypassGrandTotalDiscountValidations stays unset: reading back must
    // tell the two apart.
    transaction.needsReview = false;
    transaction.grandTotalDiscountPercentage = 10;
    transaction.grandTotalDiscountValue = 2.5;
    // Paid 20 + 10 = 30, less 7.5 change, covers the 22.5 exactly. A test that needs an unpaid
    // sale has to clear the payments and the change.
    transaction.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash money")}, 20},
                            POSPayment{LocalizedObject{QStringLiteral("Card"), QStringLiteral("Visa")}, 10}};
    transaction.items = std::move(items);
    return transaction;
}

class POSTransactionRepositoryTest : public POSStoreTest
{
protected:
    // Both items start with no stock, which is why selling three PARA later reads as -3.
    void SetUp() override
    {
        POSStoreTest::SetUp();
        addItem(QStringLiteral("PARA"));
        addItem(QStringLiteral("IBU"));
    }

    // The language key decides under which language titles are written and looked up; the store
    // behind it is the same for each repository made here.
    POSTransactionRepository repository(const QString &languageKey = QStringLiteral("en"))
    {
        return POSTransactionRepository(m_database, languageKey);
    }

    // Stores a sale and answers its offline id.
    QString store(POSTransaction transaction)
    {
        auto repo = repository();
        // createTransaction writes the new id into this by-value copy, so the caller's own sale
        // stays without one and must use the returned id. EXPECT rather than ASSERT, because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(await(repo.createTransaction(transaction)));
        return transaction.posTransactionId.value_or(QString());
    }

    // Looks at the sale's own tables, translations included because titles are stored there. Stock
    // is not covered: a test that moves stock checks it separately.
    void expectNothingOfTheSale()
    {
        for (const char *table : {"POSTransactionEntity", "POSTransactionItemEntity", "POSPaymentEntity",
                                  "POSTranslationEntity"})
            EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }
};

} // namespace

TEST_F(POSTransactionRepositoryTest, StoredSaleReadsBackWithItsLinesPaymentsAndTitles)
{
    // The lines go in numbered 2, 0, 1 and must come back as 0, 1, 2. That puts the IBU line
    // first, so reading in insertion order would fail below.
    POSTransaction transaction = storedSale({line("PARA", 2, 1), line("IBU", 0, 3), line("PARA", 1, 2)});
    auto repo = repository();
    ASSERT_TRUE(await(repo.createTransaction(transaction)));
    // The row key is the last part of the offline id, after the device name and the sale's time in
    // UTC down to the second. With key 1 the id is POS-Till 1-20240501-102030-1.
    const qint64 key = *rows<POSTransactionEntity>().front().dbTransactionId;
    EXPECT_EQ(transaction.posTransactionId, QStringLiteral("POS-Till 1-20240501-102030-%1").arg(key));

    const auto queued = await(repo.getNeverSyncedOfflineTransactions());
    // ASSERT stops the test here, since front() on an empty list is undefined.
    ASSERT_EQ(queued.size(), 1);
    const POSTransaction &read = queued.front();
    EXPECT_EQ(read.posTransactionId, transaction.posTransactionId);
    EXPECT_FALSE(read.serverTransactionId.has_value());
    EXPECT_EQ(read.timestamp, transaction.timestamp);
    // Needs its own check: two QDateTime values are equal when they name the same instant, even if
    // one is in UTC and the other in local time.
    EXPECT_EQ(read.timestamp.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(read.customer.title, "Walk-in");
    EXPECT_EQ(read.currency.title, "Egyptian Pound");
    EXPECT_EQ(read.deviceName, "Till 1");
    EXPECT_EQ(read.notes, "wrap it");
    EXPECT_EQ(read.needsReview, false);
    EXPECT_FALSE(read.bypassGrandTotalDiscountValidations.has_value());
    EXPECT_DOUBLE_EQ(read.grandTotal, 22.5);
    EXPECT_DOUBLE_EQ(read.changeAmount, 7.5);
    EXPECT_DOUBLE_EQ(read.grandTotalDiscountValue, 2.5);
    EXPECT_DOUBLE_EQ(read.balanceBefore, 0);

    ASSERT_EQ(read.items.size(), 3);
    EXPECT_EQ(read.items[0].id, "IBU");
    EXPECT_EQ(read.items[1].lineNumber, 1);
    EXPECT_EQ(read.items[2].lineNumber, 2);
    EXPECT_EQ(read.items[0].title, "IBU title");
    EXPECT_DOUBLE_EQ(read.items[0].quantity, 3);
    EXPECT_DOUBLE_EQ(read.items[0].priceListRate, 12.5);
    EXPECT_DOUBLE_EQ(read.items[0].discountValue, 1.25);

    ASSERT_EQ(read.payments.size(), 2);
    EXPECT_EQ(read.payments[0].paymentMethod.id, "Cash");
    // Payment methods have no stored title: the id stands in.
    EXPECT_EQ(read.payments[0].paymentMethod.title, "Cash");
    EXPECT_DOUBLE_EQ(read.payments[1].paidAmount, 10);
}

namespace {

// Every field of a sale as text, lines and payments included, so a swapped or dropped one shows by name.
QStringList saleFields(const POSTransaction &t)
{
    const auto text = [](const std::optional<QString> &field) { return field.value_or(QStringLiteral("none")); };
    // Gives "1", "0" or "none", so a flag that was never set does not pass for a false one.
    const auto flag = [](std::optional<bool> field) { return field ? QString::number(*field) : QStringLiteral("none"); };
    // The time is written in UTC with milliseconds, so the zone does not matter but a lost
    // fraction shows. QString::number keeps six significant digits: 101.25 appears whole, while
    // 12345.67 would appear as 12345.7. Test amounts should stay short enough for that.
    QStringList fields{"posTransactionId=" + text(t.posTransactionId),
                       "serverTransactionId=" + text(t.serverTransactionId),
                       "transactionType=" + t.transactionType,
                       "shiftId=" + t.shiftId,
                       "userId=" + t.userId,
                       "deviceId=" + t.deviceId,
                       "returnedInvoiceId=" + text(t.returnedInvoiceId),
                       "deviceName=" + text(t.deviceName),
                       "timestamp=" + t.timestamp.toUTC().toString(Qt::ISODateWithMs),
                       "currency=" + text(t.currency.id) + '/' + text(t.currency.title),
                       "grandTotal=" + QString::number(t.grandTotal),
                       "notes=" + text(t.notes),
                       "needsReview=" + flag(t.needsReview),
                       "changeAmount=" + QString::number(t.changeAmount),
                       "customer=" + text(t.customer.id) + '/' + text(t.customer.title),
                       "forceOnline=" + flag(t.forceOnline),
                       "grandTotalDiscountPercentage=" + QString::number(t.grandTotalDiscountPercentage),
                       "grandTotalDiscountValue=" + QString::number(t.grandTotalDiscountValue),
                       "bypassGrandTotalDiscountValidations=" + flag(t.bypassGrandTotalDiscountValidations)};
    // The method's title is left out because it reads back as the id, which would make a correct
    // sale look changed.
    for (const POSPayment &payment : t.payments)
        fields << "payment=" + text(payment.paymentMethod.id) + '/' + QString::number(payment.paidAmount);
    // Each arg call fills the lowest placeholders still open, so the order of the calls is the
    // order of the fields. The serial is printed before the batch, the reverse of the parameters
    // of line().
    for (const POSTransactionItem &item : t.items)
        fields << QStringLiteral("line=%1/%2/%3/%4/%5/%6/%7/%8")
                      .arg(text(item.id), text(item.title))
                      .arg(item.priceListRate)
                      .arg(item.discountValue)
                      .arg(item.quantity)
                      .arg(item.lineNumber)
                      .arg(text(item.serialNumber), text(item.batchNumber));
    return fields;
}

} // namespace

// Flags and types take both values across the two sales; every other field holds a value of its own.
// Balances are not stored and payment methods carry no title of their own: they read back as 0 and the id.
TEST_F(POSTransactionRepositoryTest, EveryFieldOfASaleReadsBackAsStored)
{
    await(m_database->dao<POSItemBatchDAO>().saveEntities({batch("LOT-RT", "PARA", 10)}));
    // The first pass has needsReview set and the other two flags false, the second pass the
    // reverse, so a mix-up of needsReview with either of them shows.
    for (const bool first : {true, false}) {
        POSTransaction t;
        t.transactionType = first ? QStringLiteral("Sales") : QStringLiteral("Returns");
        // Each sale gets a shift of its own because both stay in the store: the query by shift
        // then finds exactly one on the second pass too.
        t.shiftId = first ? QStringLiteral("SHIFT-A") : QStringLiteral("SHIFT-B");
        t.userId = QStringLiteral("user-7");
        t.deviceId = QStringLiteral("device-9");
        t.returnedInvoiceId = QStringLiteral("INV-3");
        t.deviceName = QStringLiteral("Till 4");
        t.timestamp = QDateTime(QDate(2024, 6, 2), QTime(8, 9, 10, 456), QTimeZone::utc()).toLocalTime();
        t.currency = LocalizedObject{QStringLiteral("USD"), QStringLiteral("Dollar")};
        t.grandTotal = 101.25;
        t.notes = QStringLiteral("gift");
        t.needsReview = first;
        t.changeAmount = 3.75;
        t.customer = LocalizedObject{QStringLiteral("CUST-9"), QStringLiteral("Nadia")};
        t.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")}, 60.5},
                      POSPayment{LocalizedObject{QStringLiteral("Card"), QStringLiteral("Card")}, 44.5}};
        POSTransactionItem serialLine = line("PARA", 1, 2, QStringLiteral("LOT-RT"), QStringLiteral("SN-RT"));
        serialLine.title = QStringLiteral("Para 500");
        serialLine.priceListRate = 12.5;
        serialLine.discountValue = 0.75;
        // Has neither batch nor serial, so unset values are read back beside the filled ones of
        // the line before.
        POSTransactionItem plainLine = line("IBU", 2, 3);
        plainLine.priceListRate = 4.25;
        plainLine.discountValue = 0.5;
        // Already in line number order, the order they are read back in, so the two field lists
        // can be compared position by position.
        t.items = {serialLine, plainLine};
        t.forceOnline = !first;
        t.grandTotalDiscountPercentage = 2.5;
        t.grandTotalDiscountValue = 1.25;
        t.bypassGrandTotalDiscountValidations = !first;

        auto repo = repository();
        ASSERT_TRUE(await(repo.createTransaction(t)));
        // The query below hands out synced sales, so the mark must come first. The id is there
        // because createTransaction wrote it into t, which also lets the comparison cover it.
        await(repo.setTransactionAsSynced(*t.posTransactionId, QDateTime::currentDateTime()));
        const auto read = await(repo.getSyncedShiftTransactions(t.shiftId));
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(saleFields(read.front()), saleFields(t));
        // Balances are checked apart from the field list, as saleFields does not print them.
        EXPECT_EQ(read.front().balanceBefore, 0);
        EXPECT_EQ(read.front().balanceAfter, 0);
    }
}

TEST_F(POSTransactionRepositoryTest, TitlesAreFoundOnlyUnderTheLanguageTheyWereStoredIn)
{
    store(storedSale());
    // The sale was written under "en". An "ar" repository finds no title for it and falls back to
    // the id, so the sale is still handed out instead of being dropped.
    auto arabic = repository(QStringLiteral("ar"));
    const auto read = await(arabic.getNeverSyncedOfflineTransactions());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.front().customer.title, "CUST-1");
    EXPECT_EQ(read.front().currency.title, "EGP");
}

TEST_F(POSTransactionRepositoryTest, QueuesHandOutFiveAtATimeAndMarksMoveSalesBetweenThem)
{
    QStringList ids;
    for (int i = 0; i < 6; ++i)
        ids << store(storedSale());
    POSTransaction online = storedSale();
    // Stored last, so that it comes at the back of the queue when the rest is read below.
    online.forceOnline = true;
    store(online);
    auto repo = repository();

    const auto first = await(repo.getNeverSyncedOfflineTransactions());
    ASSERT_EQ(first.size(), 5);
    // The count is not bound by the batch of five: six offline sales and one force-online sale
    // make seven.
    EXPECT_EQ(await(repo.getUnsyncedOfflineTransactionCount()), 7);

    const QDateTime now = QDateTime::currentDateTime();
    // Four of the five are marked synced and the fifth failed, which takes all five out of the
    // never-synced queue and leaves 7 - 5 = 2.
    for (int i = 0; i < 4; ++i)
        await(repo.setTransactionAsSynced(*first[i].posTransactionId, now));
    await(repo.setTransactionAsFailed(*first[4].posTransactionId, now));
    // Marking an id that no sale has must neither fail nor change another sale, as the counts
    // below confirm.
    await(repo.setTransactionAsSynced(QStringLiteral("POS-unknown"), now));

    // A force-online sale whose answer never came goes with the offline ones once no screen sends it.
    const auto rest = await(repo.getNeverSyncedOfflineTransactions());
    ASSERT_EQ(rest.size(), 2);
    EXPECT_FALSE(rest.front().forceOnline);
    EXPECT_TRUE(rest.back().forceOnline);
    const auto failed = await(repo.getFailedOfflineTransactions());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().posTransactionId, first[4].posTransactionId);
    // Failed sales still count as unsent; synced ones never do.
    EXPECT_EQ(await(repo.getUnsyncedOfflineTransactionCount()), 3);

    const auto marked = rows<POSTransactionEntity>(QStringLiteral("transactionId = '%1'").arg(*first[4].posTransactionId));
    ASSERT_EQ(marked.size(), 1u);
    // A failed attempt records its time as well, as UTC text, so the local time passed in has to
    // be converted before comparing.
    EXPECT_EQ(marked.front().lastSync, POSTimestamp::toUtcText(now));
    EXPECT_EQ(marked.front().hasFailed, true);

    await(repo.setTransactionAsSynced(*first[4].posTransactionId, now));
    // Accepted at last: no longer a failing sale.
    EXPECT_EQ(rows<POSTransactionEntity>(QStringLiteral("transactionId = '%1'").arg(*first[4].posTransactionId)).front().hasFailed, false);
    EXPECT_TRUE(await(repo.getFailedOfflineTransactions()).isEmpty());
    // The two sales never marked remain. The one that first failed has moved over to the synced
    // ones, making 4 + 1 = 5 for the shift.
    EXPECT_EQ(await(repo.getUnsyncedOfflineTransactionCount()), 2);
    EXPECT_EQ(await(repo.getSyncedShiftTransactions(QStringLiteral("SHIFT-1"))).size(), 5);
    EXPECT_TRUE(await(repo.getSyncedShiftTransactions(QStringLiteral("SHIFT-2"))).isEmpty());
}

TEST_F(POSTransactionRepositoryTest, ASaleWithoutSyncStateIsInNoQueueAndNotCounted)
{
    store(storedSale());
    // Written with plain SQL because a sale stored the normal way goes straight into the queue. In
    // SQL a comparison with NULL is not true, whichever value it is compared with.
    exec(QStringLiteral("UPDATE POSTransactionEntity SET isSynced = NULL"));
    auto repo = repository();
    EXPECT_TRUE(await(repo.getNeverSyncedOfflineTransactions()).isEmpty());
    EXPECT_TRUE(await(repo.getFailedOfflineTransactions()).isEmpty());
    EXPECT_EQ(await(repo.getUnsyncedOfflineTransactionCount()), 0);
}

TEST_F(POSTransactionRepositoryTest, ASaleLowersItsBatchesOnceAndDeliversItsSerials)
{
    await(m_database->dao<POSItemBatchDAO>().saveEntities({batch("LOT-A", "PARA", 10), batch("LOT-B", "IBU", 4)}));
    await(m_database->dao<POSItemSerialDAO>().saveEntities({serial("SN-1", "IBU", QStringLiteral("LOT-B"), "Active")}));

    // Two lines draw on LOT-A, so both must be taken off: 10 - 2 - 3 = 5. The third names an
    // unknown lot but a known serial. The last carries an empty text instead of an unset value for
    // batch and serial, and is stored without touching any stock record of either kind.
    store(storedSale({line("PARA", 0, 2, QStringLiteral("LOT-A")), line("PARA", 1, 3, QStringLiteral("LOT-A")),
                line("IBU", 2, 1, QStringLiteral("NO-SUCH-LOT"), QStringLiteral("SN-1")),
                line("IBU", 3, 1, QString(), QString())}));

    const auto lotA = rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-A'"));
    ASSERT_EQ(lotA.size(), 1u);
    EXPECT_DOUBLE_EQ(lotA.front().batchQty, 5);
    // SN-1 was listed under LOT-B, but its line names another lot: the line's lot counts, so LOT-B
    // keeps its 4.
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-B'")).front().batchQty, 4);
    // Still the two batches from the start: an unknown lot on a line does not create one.
    EXPECT_EQ(count(QStringLiteral("POSItemBatchEntity")), 2);

    const auto serials = rows<POSItemSerialEntity>();
    ASSERT_EQ(serials.size(), 1u);
    EXPECT_EQ(serials.front().status, "Delivered");
    // Was LOT-B before the sale; delivering the serial clears it.
    EXPECT_FALSE(serials.front().batchNumber.has_value());
    EXPECT_EQ(count(QStringLiteral("POSTransactionItemEntity")), 4);
}

TEST_F(POSTransactionRepositoryTest, ASaleWhosePaymentInsertFailsLeavesNoRowAtAll)
{
    await(m_database->dao<POSItemBatchDAO>().saveEntities({batch("LOT-A", "PARA", 10)}));
    // Refuses payment rows alone, so the sale's other writes can succeed and the test shows that
    // they are undone together with the failed one.
    exec(QStringLiteral("CREATE TRIGGER refuse_payments BEFORE INSERT ON POSPaymentEntity "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    // The line draws 2 from LOT-A, so a reduction that outlived the failure would show as 8
    // instead of 10.
    POSTransaction transaction = storedSale({line("PARA", 0, 2, QStringLiteral("LOT-A"))});
    auto repo = repository();
    EXPECT_TRUE(awaitFailure(repo.createTransaction(transaction)).has_value());

    // The caller's sale must not keep an id for a row that was rolled back.
    EXPECT_FALSE(transaction.posTransactionId.has_value());
    expectNothingOfTheSale();
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>().front().batchQty, 10);
    // The connection is usable again once the failed sale has rolled back.
    exec(QStringLiteral("DROP TRIGGER refuse_payments"));
    EXPECT_FALSE(store(storedSale()).isEmpty());
}

// Before the first catalogue download, or after an upgrade, the till still sells: stock it cannot
// book is left alone.
TEST_F(POSTransactionRepositoryTest, ASaleNamingStockMissingFromTheCatalogueIsStoredWhole)
{
    await(m_database->dao<POSItemSerialDAO>().saveEntities({serial("SN-1", "IBU", std::nullopt, "Active")}));
    // Item, lot and serial of the first line are all unknown, yet the second line's known serial
    // must still be delivered: one line that cannot be booked does not hold up the next.
    store(storedSale({line("GHOST", 0, 1, QStringLiteral("NO-SUCH-LOT"), QStringLiteral("SN-9")),
                line("IBU", 1, 1, std::nullopt, QStringLiteral("SN-1"))}));

    EXPECT_EQ(count(QStringLiteral("POSTransactionEntity")), 1);
    EXPECT_EQ(count(QStringLiteral("POSTransactionItemEntity")), 2);
    EXPECT_EQ(count(QStringLiteral("POSPaymentEntity")), 2);
    const auto serials = rows<POSItemSerialEntity>();
    // SN-9 was sold but gets no row of its own; the catalogue's serial is still the single one.
    ASSERT_EQ(serials.size(), 1u);
    EXPECT_EQ(serials.front().serialNumber, "SN-1");
    EXPECT_EQ(serials.front().status, "Delivered");
    EXPECT_EQ(count(QStringLiteral("POSItemBatchEntity")), 0);
}

TEST_F(POSTransactionRepositoryTest, AReturnRaisesItsBatchesAndMakesItsSerialsAvailableAgain)
{
    await(m_database->dao<POSItemBatchDAO>().saveEntities({batch("LOT-A", "PARA", 10), batch("LOT-B", "IBU", 4)}));
    await(m_database->dao<POSItemSerialDAO>().saveEntities({serial("SN-1", "IBU", std::nullopt, "Delivered")}));
    POSTransaction giveBack = storedSale({line("PARA", 0, 2, QStringLiteral("LOT-A")), line("PARA", 1, 1, QStringLiteral("LOT-A")),
                                    line("IBU", 2, 1, QStringLiteral("LOT-B"), QStringLiteral("SN-1"))});
    // Quantities on a return stay positive; the type alone turns the direction of the stock
    // movement.
    giveBack.transactionType = QStringLiteral("Returns");
    giveBack.returnedInvoiceId = QStringLiteral("INV-7");
    store(giveBack);

    // Both lines add to the lot: 10 + 2 + 1 = 13.
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-A'")).front().batchQty, 13);
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-B'")).front().batchQty, 5);
    const auto serials = rows<POSItemSerialEntity>();
    ASSERT_EQ(serials.size(), 1u);
    EXPECT_EQ(serials.front().status, "Active");
    // The serial had no batch before; it takes the one named on the return line.
    EXPECT_EQ(serials.front().batchNumber, "LOT-B");
}

// A sale lowers the stock of its items as a return raises it, batches and serials alike. A record
// waiting for its answer counts everywhere and goes with the sync; one the service refused outright
// is taken back with all it did to the stock; one the service holds never is.
TEST_F(POSTransactionRepositoryTest, ARecordTheServiceRefusedIsTakenBackWithItsStockWhileOneWaitingForItsAnswerCounts)
{
    await(m_database->dao<POSItemBatchDAO>().saveEntities({batch("LOT-A", "PARA", 10), batch("LOT-B", "IBU", 4)}));
    await(m_database->dao<POSItemSerialDAO>().saveEntities({serial("SN-1", "IBU", QStringLiteral("LOT-B"), "Delivered")}));
    // Takes the first match without checking, so it may be asked only for items that SetUp has
    // added.
    const auto stock = [this](const char *itemCode) {
        return rows<POSItemEntity>(QStringLiteral("itemCode = '%1'").arg(QLatin1String(itemCode))).front().quantity;
    };
    // Stock may go below zero: 0 - 3 = -3. LOT-A drops from 10 to 7.
    const QString sold = store(storedSale({line("PARA", 0, 3, QStringLiteral("LOT-A"))}));
    EXPECT_DOUBLE_EQ(stock("PARA"), -3);
    // Brings PARA to -3 + 2 = -1, LOT-A to 9, IBU to 1 and LOT-B to 5, and makes SN-1 active.
    POSTransaction giveBack = storedSale({line("PARA", 0, 2, QStringLiteral("LOT-A")), line("IBU", 1, 1, QStringLiteral("LOT-B"), QStringLiteral("SN-1"))});
    giveBack.transactionType = QStringLiteral("Returns");
    giveBack.returnedInvoiceId = QStringLiteral("INV-7");
    giveBack.forceOnline = true;
    const QString refused = store(giveBack);
    // Sells two PARA without naming a lot, so the item falls from -1 to -3 while LOT-A stays at 9.
    POSTransaction onCredit = storedSale();
    onCredit.forceOnline = true;
    // Without payments or change the full 22.5 is owed. The other sale is paid in full, so this is
    // the whole amount the customer query finds.
    onCredit.payments.clear();
    onCredit.changeAmount = 0;
    const QString refusedSale = store(onCredit);
    EXPECT_DOUBLE_EQ(stock("PARA"), -3);
    EXPECT_DOUBLE_EQ(stock("IBU"), 1);
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-A'")).front().batchQty, 9);
    EXPECT_EQ(rows<POSItemSerialEntity>().front().status, "Active");
    auto repo = repository();

    // Waiting for their answers, all may be at the service: counted, and sent by the sync.
    EXPECT_EQ(await(repo.getShiftTransactions(QStringLiteral("SHIFT-1"))).size(), 3);
    EXPECT_EQ(await(repo.getUnsyncedShiftTransactionCount(QStringLiteral("SHIFT-1"))), 3);
    EXPECT_EQ(await(repo.getUnsyncedOfflineTransactionCount()), 3);
    EXPECT_EQ(await(repo.getNeverSyncedOfflineTransactions()).size(), 3);
    EXPECT_EQ(await(repo.getQueuedUnpaidByCustomer()).value(QStringLiteral("CUST-1")), 22.5);

    const QDateTime now = QDateTime::currentDateTime();
    // A read queued while the refusal is written sees the record in the books and its return in
    // the stock, or neither.
    auto takingBack = repo.takeBackRefusedTransaction(refused, now);
    // Both values are read inside one job, so they belong to the same state of the store. Two
    // separate jobs could have the refusal written between them and disagree for that reason
    // alone.
    auto readMeanwhile = m_database->run([](SqlConnection &connection) {
        const auto ibu = connection.queryOne<POSItemEntity>(QStringLiteral("SELECT * FROM POSItemEntity WHERE itemCode = 'IBU'"));
        return std::pair(POSTransactionDAO::getShiftTransactions(connection, QStringLiteral("SHIFT-1")).size(), ibu->quantity);
    });
    const auto [counted, ibuMeanwhile] = await(std::move(readMeanwhile));
    EXPECT_TRUE(await(std::move(takingBack)));
    // Three records with 1 IBU is the state before, two with 0 the state after. Three with 0, or
    // two with 1, would mean the record and its stock were changed in separate steps.
    EXPECT_EQ(counted == 3, ibuMeanwhile == 1) << counted << " records counted beside " << ibuMeanwhile << " IBU in stock";
    EXPECT_TRUE(await(repo.takeBackRefusedTransaction(refusedSale, now)));
    // The record is already gone, so a repeated refusal answers false and must not move the stock
    // a second time.
    EXPECT_FALSE(await(repo.takeBackRefusedTransaction(refused, now)));
    // Undoing the return takes 2 off and undoing the sale puts 2 back: -3 - 2 + 2 = -3. LOT-A was
    // touched by the return alone, so it goes from 9 to 7.
    EXPECT_DOUBLE_EQ(stock("PARA"), -3);
    EXPECT_DOUBLE_EQ(stock("IBU"), 0);
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-A'")).front().batchQty, 7);
    EXPECT_DOUBLE_EQ(rows<POSItemBatchEntity>(QStringLiteral("batchId = 'LOT-B'")).front().batchQty, 4);
    EXPECT_EQ(rows<POSItemSerialEntity>().front().status, "Delivered");
    // What remains is the first sale, with its one line and two payments.
    EXPECT_EQ(count(QStringLiteral("POSTransactionEntity")), 1);
    EXPECT_EQ(count(QStringLiteral("POSTransactionItemEntity")), 1);
    EXPECT_EQ(count(QStringLiteral("POSPaymentEntity")), 2);
    EXPECT_EQ(await(repo.getQueuedUnpaidByCustomer()).value(QStringLiteral("CUST-1")), 0);

    // An offline sale that keeps failing stays for the sync's retries; once sent, nothing takes it back.
    await(repo.setTransactionAsFailed(sold, now));
    EXPECT_EQ(await(repo.getFailedShiftTransactionCount(QStringLiteral("SHIFT-1"))), 1);
    EXPECT_EQ(await(repo.getShiftTransactions(QStringLiteral("SHIFT-1"))).size(), 1);
    await(repo.setTransactionAsSynced(sold, now));
    // Once synced the sale is refused for taking back, so the shift list and the stock stay as
    // they were.
    EXPECT_FALSE(await(repo.takeBackRefusedTransaction(sold, now)));
    EXPECT_EQ(await(repo.getShiftTransactions(QStringLiteral("SHIFT-1"))).size(), 1);
    EXPECT_EQ(await(repo.getUnsyncedShiftTransactionCount(QStringLiteral("SHIFT-1"))), 0);
    EXPECT_DOUBLE_EQ(stock("PARA"), -3);
}

// A force-online record the service refused that could not be taken back stays marked failed: it
// counts nowhere and nothing sends it.
TEST_F(POSTransactionRepositoryTest, AForceOnlineRecordMarkedRefusedIsLeftOutAndSentNowhere)
{
    POSTransaction onCredit = storedSale();
    // The one difference from the offline sale below. Both get the same failed mark, so whatever
    // separates them afterwards comes from this flag.
    onCredit.forceOnline = true;
    const QString refused = store(onCredit);
    const QString offline = store(storedSale());
    auto repo = repository();
    const QDateTime now = QDateTime::currentDateTime();
    await(repo.setTransactionAsFailed(refused, now));
    await(repo.setTransactionAsFailed(offline, now));

    const auto counted = await(repo.getShiftTransactions(QStringLiteral("SHIFT-1")));
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.front().posTransactionId, offline);
    // The offline sale alone: a failed mark keeps it among the unsent, but takes the force-online
    // one out.
    EXPECT_EQ(await(repo.getUnsyncedOfflineTransactionCount()), 1);
    EXPECT_TRUE(await(repo.getNeverSyncedOfflineTransactions()).isEmpty());
    const auto retried = await(repo.getFailedOfflineTransactions());
    ASSERT_EQ(retried.size(), 1);
    EXPECT_EQ(retried.front().posTransactionId, offline);
}

TEST_F(POSTransactionRepositoryTest, ASaleMissingWhatItMustCarryIsRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char *name;
        // Breaks one thing in an otherwise complete sale, so the refusal can be traced to that
        // field.
        std::function<void(POSTransaction &)> spoil;
    };
    // The payment case spoils the last of two, so checking just the first would not catch it. A
    // default QDateTime is invalid, and "Refund" is neither of the two types used elsewhere,
    // "Sales" and "Returns".
    const QList<Case> cases = {
        {"customer id", [](POSTransaction &t) { t.customer.id.reset(); }},
        {"customer title", [](POSTransaction &t) { t.customer.title.reset(); }},
        {"currency title", [](POSTransaction &t) { t.currency.title.reset(); }},
        {"payment method id", [](POSTransaction &t) { t.payments.last().paymentMethod.id.reset(); }},
        {"item title", [](POSTransaction &t) { t.items.first().title.reset(); }},
        {"time", [](POSTransaction &t) { t.timestamp = QDateTime(); }},
        {"shift id", [](POSTransaction &t) { t.shiftId.clear(); }},
        {"user id", [](POSTransaction &t) { t.userId.clear(); }},
        {"device id", [](POSTransaction &t) { t.deviceId.clear(); }},
        {"known type", [](POSTransaction &t) { t.transactionType = QStringLiteral("Refund"); }},
        {"lines", [](POSTransaction &t) { t.items.clear(); }},
    };
    for (const Case &c : cases) {
        // Adds the case's name to a failure message, as the checks are the same lines for each
        // case.
        SCOPED_TRACE(c.name);
        POSTransaction transaction = storedSale();
        c.spoil(transaction);
        auto repo = repository();
        EXPECT_THAT(awaitFailure(repo.createTransaction(transaction)), Optional(HasSubstr("needs")));
        // All cases share one store, so a row left by one would make the later ones fail too; the
        // first failure reported is the one to look at.
        expectNothingOfTheSale();
    }
}

TEST_F(POSTransactionRepositoryTest, PaymentEntriesComeBackPerShiftExactlyAsStored)
{
    const POSPaymentEntry entry{"SHIFT-1", "cashier", "CUST-1", "EGP", "Pay", "Cash", 25.75, "2024-05-01T10:00:00.000Z"};
    auto repo = repository();
    EXPECT_TRUE(await(repo.addPaymentEntry(entry)));
    // The same entry twice is two payments, not a duplicate to be merged: both must be stored and
    // returned.
    EXPECT_TRUE(await(repo.addPaymentEntry(entry)));
    POSPaymentEntry other = entry;
    other.shiftId = "SHIFT-2";
    EXPECT_TRUE(await(repo.addPaymentEntry(other)));

    const auto entries = await(repo.getShiftPaymentEntries(QStringLiteral("SHIFT-1")));
    EXPECT_EQ(entries, QList<POSPaymentEntry>({entry, entry}));
    // All three are stored; the other shift's entry is left out when reading by shift.
    EXPECT_EQ(count(QStringLiteral("POSPaymentEntryEntity")), 3);
}
