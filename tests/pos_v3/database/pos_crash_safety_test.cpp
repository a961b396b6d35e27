#include "pos_v3/database/pos_database.h"
#include "sqlite_file.h"
#include "support/await.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

} // namespace
