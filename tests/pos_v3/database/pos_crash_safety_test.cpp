#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "sqlite_file.h"
#include "support/await.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace {

// Runs the writer until it has acknowledged a few sales, then kills it at whatever it is doing;
// answers the acknowledged offline ids with their grand totals.
std::map<QString, QString> writeAndKill(const QString &path, int acknowledgements)
{
    QProcess writer;
    writer.start(QStringLiteral(VENDORA_CRASH_WRITER), {path});
    EXPECT_TRUE(writer.waitForStarted(TestTime::limit(30000)));
    std::map<QString, QString> acknowledged;
    // However long a loaded machine takes to start the writer and open its store, each wait ends with
    // the writer's next line or with its end: it ends on any failure of its own.
    while (int(acknowledged.size()) < acknowledgements) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(-1))
            break;
        while (writer.canReadLine()) {
            // "stored <grand total> <offline id>"; the id may hold spaces.
            const QString line = QString::fromUtf8(writer.readLine()).trimmed();
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.size() >= 3 && words[0] == QStringLiteral("stored"))
                acknowledged[line.section(QLatin1Char(' '), 2)] = words[1];
        }
    }
    writer.kill();
    writer.waitForFinished(TestTime::limit(30000));
    EXPECT_GE(int(acknowledged.size()), acknowledgements) << writer.readAllStandardError().toStdString();
    return acknowledged;
}

// The writer is killed mid-write again and again; every sale it acknowledged is there whole, and
// no sale is there in part.
TEST(POSCrashSafety, EveryAcknowledgedSaleIsWholeAfterTheWriterIsKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("POS-crash.db"));
    std::map<QString, QString> acknowledged;
    for (int round = 0; round < 40; ++round)
        acknowledged.merge(writeAndKill(path, 1 + QRandomGenerator::global()->bounded(25)));

    // Opening checks every page, so a torn write would be refused here.
    auto database = await(POSDatabase::open(path));
    const auto sales = SqliteFile::rows(
        path, QStringLiteral("SELECT t.transactionId, t.grandTotal, "
                             "(SELECT count(*) FROM POSTransactionItemEntity l WHERE l.dbTransactionId = t.dbTransactionId) AS lines, "
                             "(SELECT group_concat(paidAmount) FROM POSPaymentEntity p WHERE p.dbTransactionId = t.dbTransactionId) AS paid "
                             "FROM POSTransactionEntity t"));
    std::map<QString, QString> stored;
    for (const auto &sale : sales) {
        SCOPED_TRACE(sale.value("transactionId").toStdString());
        EXPECT_NE(sale.value("transactionId"), SqliteFile::kNull);
        EXPECT_EQ(sale.value("lines"), QStringLiteral("2"));
        EXPECT_EQ(sale.value("paid").toDouble(), sale.value("grandTotal").toDouble());
        stored[sale.value("transactionId")] = QString::number(sale.value("grandTotal").toDouble());
    }
    for (const auto &[id, total] : acknowledged) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(stored.contains(id));
        EXPECT_EQ(stored[id], total);
    }
}

// The search index of a store an older version left is read anew after the open, and the share it
// shows read is what it has committed: the writer is killed as soon as it shows part of the items
// read. What it showed is there after the kill, searches find every item of it at once, and the next
// open goes on from there.
TEST(POSCrashSafety, TheSearchIndexKeepsWhatItShowedReadWhenKilled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("POS-index.db"));
    await(POSDatabase::open(path)).reset();
    // Items whose texts take several seconds to read, each holding "bulk"; an index the previous
    // version built stands in for one of ours that is missing.
    constexpr int items = 60000;
    SqliteFile::run(path, QStringLiteral("DROP TABLE vendora_item_folds; "
                                         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ")
                              + QString::number(items)
                              + QStringLiteral(") INSERT INTO POSItemEntity (itemCode, itemTitle, itemGroupId, isBatchRequired, "
                                               "isSerialRequired, maxAllowedDiscountPercent, priceListRate, quantity, defaultUOM, "
                                               "description) SELECT printf('BLK%06d', x), 'Bulk ' || (x % 40), 'G1', 0, 0, 0, 1, 1, "
                                               "'Box', printf('Shelf %d, row %d: keep below %d degrees, away from light; batch %d "
                                               "of %d', x % 97, x % 13, 20 + x % 9, x * 7, x * 31) FROM n"));

    QProcess writer;
    writer.start(QStringLiteral(VENDORA_CRASH_WRITER), {QStringLiteral("--index"), path});
    ASSERT_TRUE(writer.waitForStarted(TestTime::limit(30000)));
    double shown = 0;
    while (shown <= 0 || shown >= 1) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(-1))
            break;
        while (shown <= 0 && writer.canReadLine()) {
            const QStringList words = QString::fromUtf8(writer.readLine()).trimmed().split(QLatin1Char(' '));
            if (words.size() == 2 && words[0] == QStringLiteral("read"))
                shown = words[1].toDouble();
        }
    }
    writer.kill();
    writer.waitForFinished(TestTime::limit(30000));
    ASSERT_GT(shown, 0) << writer.readAllStandardError().toStdString();
    ASSERT_LT(shown, 1) << "the index held every item before it could be stopped";

    const QString readUpTo = SqliteFile::value(path, QStringLiteral("SELECT lastItemCode FROM vendora_item_folds_building"));
    const qint64 held = SqliteFile::value(path, QStringLiteral("SELECT count(*) FROM POSItemEntity WHERE itemCode <= '%1'").arg(readUpTo))
                            .toLongLong();
    ASSERT_GE(held, std::llround(shown * items)) << "shown " << shown << ", read up to " << readUpTo.toStdString();

    std::shared_ptr<POSDatabase> database = await(POSDatabase::open(path));
    EXPECT_GE(SqliteFile::value(path, QStringLiteral("SELECT lastItemCode FROM vendora_item_folds_building")), readUpTo);
    // Searches that may not wait for the items the index does not hold still find every item it
    // held when the writer was killed.
    POSItemRepository hurried(database, std::chrono::milliseconds(0));
    QList<Filter> filters;
    for (const char *column : {"id", "title", "batchNumber", "itemGroupId", "serialNumber", "barcode", "description"})
        filters.append(Filter{QString::fromLatin1(column), QStringLiteral("bulk")});
    for (const qint64 offset : {qint64(0), held / 2, held - 50}) {
        QStringList expected;
        for (qint64 number = offset + 1; number <= offset + 50; ++number)
            expected << QStringLiteral("BLK%1").arg(number, 6, 10, QLatin1Char('0'));
        QStringList found;
        for (const SearchItemResult &result : await(hurried.searchItems(50, filters, false, int(offset), {LocalizedObject("G1", "G1")},
                                                                         POSItemRepository::standardSearch)))
            found << result.item.id.value_or(QString());
        EXPECT_EQ(found, expected) << "offset " << offset;
    }
}

} // namespace
