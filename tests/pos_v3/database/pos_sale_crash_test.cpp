/*
 * Kills a process while it is storing sales, then checks that the database holds each acknowledged
 * sale and no partial one. The test starts its own executable again, filtered to the disabled
 * writer test, and passes the database path in an environment variable. The writer prints an ACK
 * line with the sale's id after each stored sale; the parent collects these ids and kills the
 * writer once it has seen enough. The same file is used for all the rounds and is checked at the
 * end.
 */
#include "pos_v3/database/entities/pos_item_entity.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"
#include "support/await.h"
#include "support/child_process.h"
#include "support/test_time.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdio>

// A till killed while it writes sales keeps every sale it acknowledged, whole, and no part of any
// other: the writer runs in a process of its own, which the test kills mid-stream.
namespace {

const char *writerFileVariable = "VENDORA_SALE_WRITER_FILE";

// Every sale has two lines and two payments, which are the counts the final checks look for.
POSTransaction saleWithTwoLines(int number)
{
    POSTransaction sale;
    sale.transactionType = QStringLiteral("Sales");
    sale.shiftId = QStringLiteral("SHIFT-1");
    sale.userId = QStringLiteral("cashier");
    sale.deviceId = QStringLiteral("device-1");
    sale.timestamp = QDateTime::currentDateTimeUtc();
    sale.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    sale.customer = LocalizedObject{QStringLiteral("CUST-%1").arg(number), QStringLiteral("Customer %1").arg(number)};
    sale.grandTotal = number;
    for (int line = 0; line < 2; ++line) {
        POSTransactionItem item;
        item.id = QStringLiteral("PARA");
        item.title = QStringLiteral("Paracetamol");
        item.quantity = 1;
        item.lineNumber = line;
        // Each writer counts from 1 again, so the process id keeps the serials of different rounds
        // apart. Sale 3 of process 4711 gets SN-4711-3-0 and SN-4711-3-1.
        item.serialNumber = QStringLiteral("SN-%1-%2-%3").arg(QCoreApplication::applicationPid()).arg(number).arg(line);
        sale.items.append(item);
        // Two payments of half the number add up to the grand total: sale 3 is paid with 1.5 and
        // 1.5.
        sale.payments.append(POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")}, 0.5 * number});
    }
    return sale;
}

// The result is dereferenced unchecked, so the query must return a value, as count(*) does even on
// an empty table.
qint64 countOf(POSDatabase &database, const QString &sql, SqlParams params = {})
{
    return await(database.run([sql, params](SqlConnection &connection) { return *connection.queryInteger(sql, params); }));
}

} // namespace

// The writer: started by the test below with the file to write, never run on its own.
TEST(POSSaleWriterProcess, DISABLED_StoresSalesUntilKilled)
{
    const QString path = qEnvironmentVariable(writerFileVariable);
    ASSERT_FALSE(path.isEmpty());
    auto database = await(POSDatabase::open(path));
    POSTransactionRepository repository(database, QStringLiteral("en"));
    // The loop has no end of its own: the writer stops when it is killed or when an assertion
    // fails.
    for (int number = 1;; ++number) {
        POSTransaction sale = saleWithTwoLines(number);
        ASSERT_TRUE(await(repository.createTransaction(sale)));
        // Printed only after createTransaction has finished, so an ACK stands for a stored sale.
        // The id is set during that call; saleWithTwoLines leaves it empty.
        std::printf("ACK %s\n", qPrintable(*sale.posTransactionId));
        // Output to a pipe is held back in blocks. Without the flush, the parent would wait for
        // lines still sitting in the writer's buffer.
        std::fflush(stdout);
    }
}

TEST(POSSaleCrashTest, EveryAcknowledgedSaleSurvivesAKillWholeAndNoOtherIsHalfStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("POS-crash.db"));
    {
        // The inner scope releases this database before the first writer opens the file. The item
        // must exist because stored serials refer to it by foreign key.
        auto database = await(POSDatabase::open(path));
        POSItemEntity item;
        item.itemCode = QStringLiteral("PARA");
        item.itemTitle = QStringLiteral("Paracetamol");
        item.itemGroupId = QStringLiteral("Drugs");
        item.defaultUOM = QStringLiteral("Box");
        await(database->run([item](SqlConnection &connection) { connection.insert(item); }));
    }

    QStringList acknowledged;
    // The number of acknowledgements to wait for before each kill. Later rounds add to what the
    // earlier ones left, so a writer also has to open a file whose last user was killed.
    for (const int kills : {5, 23, 61}) {
        const QTemporaryDir leftovers;
        QProcess writer;
        QProcessEnvironment environment = childEnvironment(leftovers);
        environment.insert(QString::fromLatin1(writerFileVariable), path);
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=POSSaleWriterProcess.DISABLED_StoresSalesUntilKilled")});
        ASSERT_TRUE(writer.waitForStarted(TestTime::limit(30000)));
        int seen = 0;
        while (seen < kills && writer.waitForReadyRead(TestTime::limit(10000))) {
            // Only complete lines are taken, so an id cut short is not recorded. All waiting lines
            // are drained, so seen may pass the target.
            while (writer.canReadLine()) {
                const QString line = QString::fromUtf8(writer.readLine()).trimmed();
                if (line.startsWith(QLatin1String("ACK "))) {
                    acknowledged << line.mid(4);
                    ++seen;
                }
            }
        }
        ASSERT_GE(seen, kills) << writer.readAllStandardError().toStdString();
        // kill() ends the process without letting it clean up, unlike terminate(), which asks it
        // to close.
        writer.kill();
        // The writer must be gone before the next one opens the same file.
        writer.waitForFinished(TestTime::limit(30000));
    }

    auto database = await(POSDatabase::open(path));
    for (const QString &id : acknowledged) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_EQ(countOf(*database, QStringLiteral("SELECT count(*) FROM POSTransactionEntity WHERE transactionId = ?1"),
                          {id}),
                  1);
    }
    // Whatever was in flight at a kill is there whole or not at all.
    EXPECT_EQ(countOf(*database, QStringLiteral("SELECT count(*) FROM POSTransactionEntity AS t WHERE transactionId IS NULL "
                                                "OR (SELECT count(*) FROM POSTransactionItemEntity AS l "
                                                "WHERE l.dbTransactionId = t.dbTransactionId) != 2 "
                                                "OR (SELECT count(*) FROM POSPaymentEntity AS p "
                                                "WHERE p.dbTransactionId = t.dbTransactionId) != 2")),
              0);
    // Each sale delivers two serials. A serial marked without its sale, or a sale without its
    // serials, would upset this balance.
    EXPECT_EQ(countOf(*database, QStringLiteral("SELECT count(*) FROM POSItemSerialEntity WHERE status = 'Delivered'")),
              2 * countOf(*database, QStringLiteral("SELECT count(*) FROM POSTransactionEntity")));
    EXPECT_EQ(await(database->run([](SqlConnection &connection) {
                  return connection.queryTexts(QStringLiteral("PRAGMA quick_check"));
              })),
              QStringList{QStringLiteral("ok")});
}
