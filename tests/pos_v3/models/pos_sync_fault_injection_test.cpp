/*
 * Starts, kills and restarts a separate till process over one store directory while a fake service
 * injects faults, then compares the service's ledger with the store. Each round asks the till for
 * a higher total of sales, so later runs meet whatever a killed run left behind. A last run with
 * no faults and no kill drains the queue before anything is compared. The ledger lives in the test
 * process and so outlasts each till; the store is read last because reading it rewrites its sync
 * flags.
 */
#include "pos_v3/models/pos_sync_transaction_input_model.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"
#include "sync_ledger.h"
#include "support/await.h"
#include "support/fake_service_test.h"
#include "support/test_time.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <iostream>

using namespace std::chrono_literals;

namespace {

// The till runs as its own process, so it can be killed at any instruction and started again.
class POSSyncFaultInjectionTest : public FakeServiceTest
{
protected:
    // Starts the till over the store; kills it after `killAfter` unless it ended first. True when it ended by itself.
    bool runTill(int sales, std::optional<std::chrono::milliseconds> killAfter)
    {
        // Both output channels go to the null device, so the till's output neither mixes with the
        // test's nor piles up in the QProcess buffers.
        QProcess till;
        till.setStandardOutputFile(QProcess::nullDevice());
        till.setStandardErrorFile(QProcess::nullDevice());
        till.start(QStringLiteral(VENDORA_BINARY_DIR "/tests/sync_sender/sync_sender"),
                   {QStringLiteral("--store"), m_dir.path(), QStringLiteral("--service"), service.baseUrl(),
                    QStringLiteral("--key"), kFunctionsKey, QStringLiteral("--token"), kToken, QStringLiteral("--sales"), QString::number(sales)});
        EXPECT_TRUE(till.waitForStarted(TestTime::limit(5000)));
        // The kill's moment is the fault under test, not a wait: only the run to its end is stretched.
        const int limit = killAfter ? static_cast<int>(killAfter->count()) : TestTime::limit(60'000);
        // A run that ends within the limit counts as ended by itself only with a normal exit and
        // code 0; a crash or another exit code answers false, as a kill does.
        if (till.waitForFinished(limit))
            return till.exitStatus() == QProcess::NormalExit && till.exitCode() == 0;
        ::kill(static_cast<pid_t>(till.processId()), SIGKILL);
        // Waits until the killed process is gone, so that two tills never have the store open at
        // once.
        till.waitForFinished(TestTime::limit(5000));
        return false;
    }

    struct StoredSale
    {
        // Compact JSON, so that it can be compared byte for byte with the body in the ledger.
        QByteArray record;
        // The flag as the till left it, taken before storedSales() resets the column.
        bool synced = false;
    };

    // Every sale of the store, by local id, as the sync would send it now.
    std::map<QString, StoredSale> storedSales()
    {
        POSDatabaseController store(QStringLiteral("faults"), m_dir.path());
        const auto database = await(store.database());
        // The synced ids must be read first: the update below clears the flags and the loop then
        // sets them on every sale it reads.
        const QStringList synced = await(database->run([](SqlConnection &connection) {
            return connection.queryTexts(QStringLiteral("SELECT transactionId FROM POSTransactionEntity WHERE isSynced = 1"));
        }));
        // The rows the sync reads are its own queue; read them all by marking nothing.
        const QStringList all = await(database->run([](SqlConnection &connection) {
            return connection.queryTexts(QStringLiteral("SELECT transactionId FROM POSTransactionEntity"));
        }));
        // Puts every sale back in the queue, so that the repository's own query returns the synced
        // and failed ones too.
        await(database->run([](SqlConnection &connection) {
            connection.execute(QStringLiteral("UPDATE POSTransactionEntity SET isSynced = 0, hasFailed = 0"));
        }));
        std::map<QString, StoredSale> sales;
        auto repository = await(store.getPOSTransactionRepository());
        // Reads batch by batch until as many sales are read as the store has ids; an empty batch
        // ends the loop early instead of letting it spin.
        for (qsizetype read = 0; read < all.size();) {
            const QList<POSTransaction> batch = await(repository->getNeverSyncedOfflineTransactions());
            for (const POSTransaction &sale : batch) {
                const QByteArray json = POSSyncTransactionInputModel::fromDomainModel(sale).toJson().toJson();
                sales[*sale.posTransactionId] = {QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact),
                                                 synced.contains(*sale.posTransactionId)};
                // Marking the sale takes it out of the queue; without this the next query would
                // return the same batch again.
                await(repository->setTransactionAsSynced(*sale.posTransactionId, QDateTime::currentDateTime()));
            }
            read += batch.size();
            if (batch.isEmpty())
                break;
        }
        return sales;
    }

    SyncLedger ledger;
    // One directory for all runs, which is how a restarted till finds the sales of the killed one.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(POSSyncFaultInjectionTest, KilledAndFailingTillLosesNoSaleAndRecordsNoneTwice)
{
    ASSERT_TRUE(m_dir.isValid());
    ledger.install(service);
    ledger.slowDelay = 150ms;
    // A fixed seed repeats the same sequence of rolls, though process timing still decides which
    // request meets which roll.
    QRandomGenerator random(20261214);
    // The thresholds are cumulative: 15% drop before recording, 15% server error, 10% slow, 20%
    // drop after recording and 40% no fault. A roll of 35 passes the first two tests and falls
    // under 40, so that request is slow.
    ledger.setFaults([&random] {
        const int roll = static_cast<int>(random.bounded(100));
        if (roll < 15)
            return SyncLedger::Fault::DropBeforeRecording;
        if (roll < 30)
            return SyncLedger::Fault::ServerError;
        if (roll < 40)
            return SyncLedger::Fault::Slow;
        if (roll < 60)
            return SyncLedger::Fault::DropAfterRecording;
        return SyncLedger::Fault::None;
    });

    constexpr int kRounds = 40;
    constexpr int kSalesPerRound = 3;
    // A generator of its own keeps the kill times independent of how many requests have drawn from
    // the fault generator.
    QRandomGenerator killer(7);
    int kills = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const auto killAfter = std::chrono::milliseconds(killer.bounded(20, 450));
        // The target is a running total, not a number per run: 3 in the first round, 6 in the
        // second, 120 in the last.
        if (!runTill(round * kSalesPerRound, killAfter))
            ++kills;
    }
    // Also lets go of the lambda, which refers to a local generator.
    ledger.setFaults({});
    ASSERT_TRUE(runTill(kRounds * kSalesPerRound, std::nullopt)) << "the last run, without faults, ends by itself";

    const std::map<QString, QByteArray> recorded = ledger.recorded();
    const std::map<QString, StoredSale> stored = storedSales();
    // With an empty store the loops below would check nothing and the test would pass without
    // proof.
    ASSERT_FALSE(stored.empty());
    int lost = 0;
    int unsynced = 0;
    for (const auto &[localId, sale] : stored) {
        const auto it = recorded.find(localId);
        if (it == recorded.end()) {
            ++lost;
            continue;
        }
        EXPECT_EQ(it->second, sale.record) << "the service recorded sale " << localId.toStdString() << " as it is stored";
        // Counts sales the service has but the store still holds as unsent, as after a lost answer
        // that no later run made good.
        if (!sale.synced)
            ++unsynced;
    }
    // The opposite direction to the loop above: together they show that both sides hold the same
    // set of ids.
    int phantom = 0;
    for (const auto &[localId, body] : recorded)
        phantom += stored.contains(localId) ? 0 : 1;

    std::cout << "sync fault injection: " << stored.size() << " sales stored, " << kills << " of " << kRounds
              << " runs killed, " << ledger.requests() << " requests, " << ledger.resends()
              << " sales sent more than once (absorbed by the local id)" << std::endl;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(phantom, 0) << "the service holds no sale the store does not";
    EXPECT_EQ(ledger.conflicts(), 0) << "no two different sales shared a local id";
    EXPECT_EQ(unsynced, 0) << "the store's synced flags agree with the service";
    EXPECT_EQ(recorded.size(), stored.size());
    // A kill can leave one whole batch sent but unmarked, hence the factor: 30 kills with batches
    // of five would allow 150 repeats on top of those for lost answers.
    EXPECT_LE(ledger.resends(), ledger.answersLost() + kills * POSTransactionRepository::syncBatchSize)
        << "every repeat follows an answer the service lost or a till killed before it marked its batch";
}
