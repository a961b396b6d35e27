/*
 * Runs the sync controller against a fake service, a store in a temporary directory and a clock
 * moved by hand, and checks what was sent, what the store marked and which timers still run. A
 * test queues sales, starts the controller and moves time with advance(), which also waits for the
 * started work to end, so that the checks see a settled state. Requests are read from the service,
 * accepted sales from the ledger and flags from the store by SQL. The expected times rest on a
 * sync tick every 10 s and a retry of failed sales every 60 s.
 */
#include "pos_v3/models/pos_sync_transaction_controller.h"

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "sync_ledger.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/held_route.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/test_time.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

// Quantity and discount are fixed, so the line total follows from the rate: at 12.5 it is 2 x
// (12.5 - 0.5) = 24, the grand total that numberedSale() uses.
POSTransactionItem syncedLine(const QString &itemCode, int lineNumber, double rate)
{
    POSTransactionItem item;
    item.id = itemCode;
    item.title = itemCode + QStringLiteral(" title");
    item.priceListRate = rate;
    item.discountValue = 0.5;
    item.quantity = 2;
    item.lineNumber = lineNumber;
    return item;
}

// The number becomes the seconds of the timestamp, so it must stay between 0 and 59; number 5
// gives 09:30:05. The local id is not set here, and queue() reads it only after the repository has
// stored the sale.
POSTransaction numberedSale(int number)
{
    POSTransaction transaction;
    transaction.transactionType = QStringLiteral("Sales");
    transaction.shiftId = QStringLiteral("SHIFT-1");
    transaction.userId = QStringLiteral("cashier");
    transaction.deviceId = QStringLiteral("device-1");
    transaction.deviceName = QStringLiteral("Till 1");
    transaction.timestamp = QDateTime(QDate(2026, 12, 14), QTime(9, 30, number), QTimeZone::utc());
    transaction.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    transaction.customer = LocalizedObject{QStringLiteral("CUST-1"), QStringLiteral("Walk-in")};
    transaction.grandTotal = 24;
    transaction.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")}, 24}};
    transaction.items = {syncedLine(QStringLiteral("PARA"), 0, 12.5)};
    return transaction;
}

// Holds everything the controller depends on, so a test can end one controller and start another
// over the same store, model, clock and ledger, as a sign-out followed by a sign-in would.
class POSSyncTransactionControllerTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the ledger is then installed on its service.
        FakeServiceTest::SetUp();
        clearPreferences();
        ASSERT_TRUE(m_dir.isValid());
        ledger.install(service);
        AppModel::LoginDetails details;
        details.token = kToken;
        // Signs in before any controller exists, since the client made in start() works over this
        // model.
        await(m_model.logIn(details));
        const auto database = await(m_store.database());
        // PARA needs neither batch nor serial number, while SYRUP needs both and gets one of each,
        // B-1 and SN-1, for the sale in the golden body test.
        await(database->run([](SqlConnection &connection) {
            connection.executeScript(QStringLiteral(
                "INSERT INTO POSItemEntity (itemCode, itemTitle, itemGroupId, isBatchRequired, isSerialRequired, "
                "maxAllowedDiscountPercent, priceListRate, quantity, defaultUOM, description) VALUES "
                "('PARA', 'Paracetamol', 'Drugs', 0, 0, 0, 12.5, 100, 'Box', ''), "
                "('SYRUP', 'Syrup', 'Drugs', 1, 1, 0, 30, 100, 'Bottle', '');"
                "INSERT INTO POSItemBatchEntity (batchId, itemCode, batchQty) VALUES ('B-1', 'SYRUP', 10);"
                "INSERT INTO POSItemSerialEntity (serialNumber, itemCode, batchNumber, status) "
                "VALUES ('SN-1', 'SYRUP', 'B-1', 'Active');"));
        }));
    }

    void TearDown() override
    {
        // Ends the controller before the base fixture tears down its own part.
        m_controller.reset();
        FakeServiceTest::TearDown();
    }

    // Stores sales as the checkout does and answers their local ids.
    QStringList queue(int count, bool forceOnline = false)
    {
        QStringList ids;
        auto repository = await(m_store.getPOSTransactionRepository());
        for (int i = 0; i < count; ++i) {
            // The counter runs on across calls, so sales queued later in a test also carry later
            // timestamps.
            POSTransaction transaction = numberedSale(m_stored++);
            transaction.forceOnline = forceOnline;
            EXPECT_TRUE(await(repository->createTransaction(transaction)));
            // The id is there to read only once createTransaction() has run, so this must follow
            // it.
            ids << *transaction.posTransactionId;
        }
        return ids;
    }

    // `settled`: once every tick it started has ended.
    POSSyncTransactionController &start(bool settled = true)
    {
        // The new controller is built before the pointer lets go of the old one. A test that
        // starts a second one therefore resets m_controller first, or two would briefly run over
        // the same store.
        m_controller = std::make_unique<POSSyncTransactionController>(
            std::make_shared<POSClient>(makeLogger(QStringLiteral("SyncTest")), m_model), &online, m_store, 10s,
            UnauthorizedHandler(presenter, [this]() -> QCoro::Task<> {
                // Counts the sign-out instead of performing one, so the controller stays alive for
                // further checks.
                ++logOuts;
                co_return;
            }),
            clock.delay());
        if (settled)
            settle();
        return *m_controller;
    }

    // Lets every status update and tick that was started run to its end.
    void settle() { await(m_controller->whenIdle()); }

    void advance(std::chrono::milliseconds step)
    {
        // Moving the clock only makes timers due; the ticks they start still need the event loop,
        // which settle() runs until they are done.
        clock.advance(step);
        settle();
    }

    // The local ids of each sync request the service received, in order.
    std::vector<QStringList> batches() const
    {
        std::vector<QStringList> result;
        // Lists attempts, not successes: a refused batch appears here as well, followed by the
        // requests for its single sales.
        for (const FakeService::Request &request : service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"))) {
            QStringList ids;
            for (const QJsonValue &sale : request.json().toObject().value(QStringLiteral("transactions")).toArray())
                ids << sale.toObject().value(QStringLiteral("localId")).toString();
            result.push_back(ids);
        }
        return result;
    }

    qint64 stored(const QString &where)
    {
        const auto database = await(m_store.database());
        return await(database->run([where](SqlConnection &connection) {
            // COUNT(*) answers a row even when nothing matches, so there is a value to
            // dereference. The condition is pasted into the SQL as it stands and must be valid
            // SQL.
            return *connection.queryInteger(QStringLiteral("SELECT COUNT(*) FROM POSTransactionEntity WHERE ") + where);
        }));
    }

    SyncLedger ledger;
    FakeOnlineFlag online;
    // The controller waits by this clock's delay, so its timers move only when a test advances it;
    // the ledger's slow answers take real time.
    ManualClock clock;
    FakePolicyPresenter presenter;
    int logOuts = 0;

    QTemporaryDir m_dir;
    // Must follow m_dir: the initializer needs its path, and destruction in reverse order ends the
    // store before the directory is removed.
    POSDatabaseController m_store{QStringLiteral("sync"), m_dir.path()};
    AppModel m_model{std::make_shared<InMemoryCredentialStore>()};
    // Declared after the objects it is built from, so that it is also destroyed before them.
    std::unique_ptr<POSSyncTransactionController> m_controller;
    int m_stored = 0;
};

} // namespace

// Seven sales with a batch limit of five: ids 0 to 4 go at 0 s, ids 5 and 6 at 10 s. By 20 s the
// sync timer has found nothing left, and by 60 s the failed-sync timer has too.
TEST_F(POSSyncTransactionControllerTest, SevenQueuedSalesGoFiveThenTwoAndTheTimersStopWhenNothingIsLeft)
{
    const QStringList ids = queue(7);
    const LogCapture log;
    auto &sync = start();
    ASSERT_EQ(batches().size(), 1u) << "the first tick runs at once";
    EXPECT_EQ(batches()[0], ids.mid(0, 5));
    EXPECT_EQ(sync.unsyncedCount(), 2);

    // One second short of the interval, to show that the second batch waits for the full 10 s.
    advance(9s);
    EXPECT_EQ(batches().size(), 1u);
    advance(1s);
    ASSERT_EQ(batches().size(), 2u);
    EXPECT_EQ(batches()[1], ids.mid(5));
    EXPECT_EQ(sync.unsyncedCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("isSynced = 1 AND lastSync IS NOT NULL")), 7);

    advance(10s);
    EXPECT_FALSE(sync.isSyncTimerRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("All synced. Stopping sync timer")));
    EXPECT_TRUE(sync.isFailedSyncTimerRunning());
    // 10 + 10 + 40 s have now passed, the first minute of the failed-sync timer.
    advance(40s);
    EXPECT_FALSE(sync.isFailedSyncTimerRunning()) << "60 s after the start the failed-sync timer finds none";
    EXPECT_EQ(batches().size(), 2u);
}

TEST_F(POSSyncTransactionControllerTest, NothingQueuedCreatesNoTimer)
{
    auto &sync = start();
    EXPECT_EQ(sync.unsyncedCount(), 0);
    EXPECT_FALSE(sync.isSyncTimerRunning());
    EXPECT_FALSE(sync.isFailedSyncTimerRunning());
    // Longer than both intervals, so a timer created by mistake would have had its turn.
    advance(70s);
    EXPECT_TRUE(batches().empty());
}

// One refused sale makes the service turn down the whole batch, so three sales cost four requests:
// the batch, then each alone. That separates the two good sales from the bad one, which alone is
// marked failed.
TEST_F(POSSyncTransactionControllerTest, RefusedBatchIsRetriedSaleBySaleAndOnlyTheRefusedSaleWaitsForTheFailedTimer)
{
    const QStringList ids = queue(3);
    ledger.refuse({ids[1]});
    auto &sync = start();
    ASSERT_EQ(batches().size(), 4u);
    EXPECT_EQ(batches()[0], ids);
    EXPECT_EQ(batches()[1], QStringList{ids[0]});
    EXPECT_EQ(batches()[2], QStringList{ids[1]});
    EXPECT_EQ(batches()[3], QStringList{ids[2]});
    EXPECT_EQ(sync.unsyncedCount(), 1);
    EXPECT_EQ(stored(QStringLiteral("hasFailed = 1 AND isSynced = 0")), 1);
    EXPECT_EQ(ledger.recorded().size(), 2u);

    advance(10s);
    EXPECT_EQ(batches().size(), 4u) << "the sync timer leaves a failed sale to the failed-sync timer";
    ledger.refuse({});
    // Brings the clock to 60 s, the first turn of the failed-sync timer, with the service now
    // willing to take the sale.
    advance(50s);
    ASSERT_EQ(batches().size(), 5u);
    EXPECT_EQ(batches()[4], QStringList{ids[1]});
    EXPECT_EQ(sync.unsyncedCount(), 0);
    EXPECT_EQ(ledger.recorded().size(), 3u);
}

// Each sale submitted online pauses the sync and resumes it: the retry of a refused sale keeps its
// minute through them, and one that comes due during a pause is made as the pause ends.
TEST_F(POSSyncTransactionControllerTest, TheRetryOfARefusedSaleKeepsItsMinuteThroughSalesSubmittedMeanwhile)
{
    const QStringList refused = queue(1);
    ledger.refuse({refused[0]});
    auto &sync = start();
    // A batch of one that is refused is not sent again by itself, as that would repeat the same
    // request.
    ASSERT_EQ(batches().size(), 1u);
    const auto submitOnline = [&] {
        await(sync.pause());
        await(sync.resume());
        settle();
    };
    // Five turns, at 10 to 50 s, each with a pause and a resume. If a resume started the minute
    // afresh, the retry at 60 s would not come.
    for (int second = 10; second < 60; second += 10) {
        advance(10s);
        submitOnline();
    }
    EXPECT_EQ(batches().size(), 1u);
    advance(10s);
    ASSERT_EQ(batches().size(), 2u) << "retried a minute after the start";
    EXPECT_EQ(batches()[1], refused);

    await(sync.pause());
    // The next retry falls due at 120 s, inside the pause, and has to be kept until the resume.
    advance(60s);
    EXPECT_EQ(batches().size(), 2u) << "nothing is sent during a pause";
    ledger.refuse({});
    await(sync.resume());
    settle();
    ASSERT_EQ(batches().size(), 3u) << "the retry due during the pause follows it";
    EXPECT_EQ(sync.unsyncedCount(), 0);
}

// Sales refused after the retry of failed sales had stopped, having found none to retry, are retried
// on that retry's own minute: nothing else has to happen at the till first.
TEST_F(POSSyncTransactionControllerTest, ASaleMarkedFailedWhileTheRetryIsStoppedStartsItsMinute)
{
    const QStringList ids = queue(2);
    // The service cannot be reached for a minute: the ticks end without marking anything.
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"), {.status = std::nullopt, .dropConnection = true});
    auto &sync = start();
    // At 60 s the failed-sync timer has its turn while both sales are still unmarked, because a
    // dropped connection does not mark a sale as failed.
    advance(60s);
    ASSERT_FALSE(sync.isFailedSyncTimerRunning()) << "nothing had failed: the retry stopped";
    service.clearFaults();
    ledger.refuse(QSet<QString>(ids.begin(), ids.end()));
    // At 70 s the sync tick reaches the service again, is refused and marks both sales; their
    // minute counts from here and ends at 130 s.
    advance(10s);
    ASSERT_EQ(stored(QStringLiteral("hasFailed = 1 AND isSynced = 0")), 2);
    ledger.refuse({});
    // Taken as a number at this point, because the dropped attempts of the first minute count as
    // requests too.
    const size_t sent = batches().size();

    advance(50s);
    EXPECT_EQ(batches().size(), sent) << "not before its minute";
    EXPECT_FALSE(sync.isSyncTimerRunning()) << "nothing else is queued";
    advance(10s);
    EXPECT_EQ(batches().size(), sent + 1) << "a minute after they failed";
    EXPECT_EQ(sync.unsyncedCount(), 0);
    EXPECT_EQ(ledger.recorded().size(), 2u);
}

// Signed out while the answer to a refused batch is on its way: the sync has gone, and nothing of it
// sends the batch's sales one by one afterwards; they stay queued for the next sign-in.
TEST_F(POSSyncTransactionControllerTest, ASignOutWhileABatchIsAnsweredEndsItsResendOneByOne)
{
    const QStringList ids = queue(3);
    ledger.refuse({ids[1]});
    // Holds the answer to every sync request until release(), which keeps the first tick suspended
    // in the middle of its batch.
    HeldRoute held(service, QStringLiteral("POST"), QStringLiteral("/api/pos/sync"), [](const FakeService::Request &) { return true; });
    // Must not settle: the tick cannot end while its answer is held, so the wait would not end
    // either.
    start(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.held() == 1; }, TestTime::limit(10000)));
    const LogCapture log;
    // Destroys the controller while its tick still awaits the answer, so the tick resumes after
    // its owner is gone.
    m_controller.reset();
    held.release();
    const QString ended = QStringLiteral("The sync ended with its user's sign-out");
    // Waits for either outcome, so that an unwanted resend shows up as a wrong count below and not
    // merely as a time-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(ended) || batches().size() > 1; }, TestTime::limit(10000)));
    EXPECT_EQ(batches().size(), 1u) << "no sale goes one by one once the sync is gone";
    EXPECT_TRUE(log.contains(ended));
    EXPECT_EQ(stored(QStringLiteral("isSynced = 0 AND hasFailed = 0")), 3);
}

// Six failed sales compete for batches of five, and five of them are refused every time. If each
// pass took the same five, the sixth would never be sent; two passes have to be enough to reach
// it.
TEST_F(POSSyncTransactionControllerTest, EveryFailedSaleGetsItsTurnWhileFiveAreRefusedForEver)
{
    // The two ways by which failed sales are sent again, run through the same checks.
    struct Case
    {
        const char *name;
        // One turn of sending the failed sales.
        std::function<void(POSSyncTransactionController &)> pass;
    };
    const std::vector<Case> cases = {
        {"the failed-sync timer", [this](POSSyncTransactionController &) { advance(60s); }},
        {"sending before closing", [](POSSyncTransactionController &sync) { await(sync.sendQueuedNow()); }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QStringList ids = queue(6);
        const QSet<QString> refused(ids.begin(), ids.begin() + 5);
        ledger.refuse(refused);
        auto repository = await(m_store.getPOSTransactionRepository());
        // All six get the same failure time, so none has an advantage at the outset, and they are
        // marked before the start so that the first tick has no ordinary sale to send.
        for (const QString &id : ids)
            await(repository->setTransactionAsFailed(id, QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::utc())));
        auto &sync = start();

        test.pass(sync);
        test.pass(sync);
        EXPECT_EQ(ledger.recorded().count(ids[5]), 1u) << "the sixth was reached";
        EXPECT_EQ(sync.unsyncedCount(), 5);
        for (const QString &id : refused)
            EXPECT_FALSE(ledger.recorded().contains(id));
        ledger.refuse({});
        // The controller has to go before the rows are changed and the next case starts its own.
        m_controller.reset();
        auto database = await(m_store.database());
        // The next case starts with nothing queued.
        await(database->run([](SqlConnection &connection) { connection.execute(QStringLiteral("UPDATE POSTransactionEntity SET isSynced = 1")); }));
    }
}

TEST_F(POSSyncTransactionControllerTest, AClaimedSaleIsLeftAloneByEveryPathUntilItsClaimGoes)
{
    // Offline at the start, so no timer sends anything before the claim is made; refresh() and
    // sendQueuedNow() work offline all the same.
    online.set(false);
    const QStringList ids = queue(2);
    auto &sync = start();
    // The claim lasts as long as this object, and every path that sends has to pass over the sale
    // meanwhile.
    POSRecordClaim claim = m_store.recordClaims()->claim(ids[0]);
    await(sync.refresh());
    settle();
    await(sync.sendQueuedNow());
    // The refresh and the direct send together make one request: the first to run takes the free
    // sale, and the other finds only the claimed one.
    ASSERT_EQ(batches().size(), 1u);
    EXPECT_EQ(batches()[0], QStringList{ids[1]});
    EXPECT_TRUE(sync.isSyncTimerRunning()) << "a claimed sale keeps the timer for later";

    claim.reset();
    await(sync.sendQueuedNow());
    ASSERT_EQ(batches().size(), 2u);
    EXPECT_EQ(batches()[1], QStringList{ids[0]});
    EXPECT_EQ(sync.unsyncedCount(), 0);
}

// What is in hand belongs to the till, not to one sync: after a sign-out and a sign-in the new sync
// leaves a record alone while the request of the old one's sender is still out.
TEST_F(POSSyncTransactionControllerTest, AClaimMadeBeforeASignInStillHoldsTheNextSync)
{
    online.set(false);
    const QStringList ids = queue(2, true);
    auto &before = start();
    // Taken from the store and not from the controller, which is why it outlives the controller
    // that is ended next.
    POSRecordClaim inFlight = m_store.recordClaims()->claim(ids[0]);
    before.dispose();
    // The reference `before` dangles from here on; only `after` may be used below.
    m_controller.reset();

    auto &after = start();
    await(after.sendQueuedNow());
    ASSERT_EQ(batches().size(), 1u);
    EXPECT_EQ(batches()[0], QStringList{ids[1]});

    inFlight.reset();
    await(after.sendQueuedNow());
    ASSERT_EQ(batches().size(), 2u);
    EXPECT_EQ(batches()[1], QStringList{ids[0]});
}

// A record is stored before its screen claims it: a tick that reads the store meanwhile sends nothing.
TEST_F(POSSyncTransactionControllerTest, ATickReadingTheStoreWhileARecordIsStoredSendsNothing)
{
    auto &sync = start();
    // While this token is held, the sync treats the store as being written to and sends nothing,
    // although the record has no claim of its own yet.
    std::shared_ptr<const void> storing = m_store.recordClaims()->storing();
    const QStringList ids = queue(1, true);
    await(sync.sendQueuedNow());
    EXPECT_TRUE(batches().empty());

    // Releasing the token is enough: the record was never claimed, so the next send takes it.
    storing.reset();
    await(sync.sendQueuedNow());
    ASSERT_EQ(batches().size(), 1u);
    EXPECT_EQ(batches()[0], ids);
}

// Walks through offline, online and offline again. The count of unsent sales is kept up to date
// throughout, while timers exist only when the till is online.
TEST_F(POSSyncTransactionControllerTest, GoingOfflineStopsBothTimersAndComingBackSendsAtOnce)
{
    online.set(false);
    queue(2);
    auto &sync = start();
    EXPECT_EQ(sync.unsyncedCount(), 2) << "offline still counts";
    EXPECT_FALSE(sync.isSyncTimerRunning());
    advance(70s);
    EXPECT_TRUE(batches().empty());

    // The change of the flag alone starts the timers, and their first tick sends both sales
    // without the clock moving.
    online.set(true);
    settle();
    EXPECT_EQ(batches().size(), 1u);
    EXPECT_EQ(sync.unsyncedCount(), 0);

    // Queued straight into the store, so the controller learns of this sale only with the status
    // change that follows.
    queue(1);
    online.set(false);
    settle();
    EXPECT_FALSE(sync.isSyncTimerRunning());
    EXPECT_FALSE(sync.isFailedSyncTimerRunning());
    EXPECT_EQ(sync.unsyncedCount(), 1);
    advance(70s);
    EXPECT_EQ(batches().size(), 1u);
}

// Separates the two calls: resume() starts timers only where none run, so only its first call here
// leads to a tick, while refresh() starts them anew each time. Both do so although the till is
// offline.
TEST_F(POSSyncTransactionControllerTest, RefreshTicksAtOnceEvenOfflineAndResumeAddsNoTick)
{
    online.set(false);
    auto &sync = start();
    queue(1);
    await(sync.resume());
    settle();
    ASSERT_EQ(batches().size(), 1u) << "resume starts the timers, whose first tick runs at once";

    queue(1);
    await(sync.resume());
    settle();
    EXPECT_EQ(batches().size(), 1u) << "resume leaves running timers alone";
    // The second resume still recounts the queue, even though it sends nothing.
    EXPECT_EQ(sync.unsyncedCount(), 1);

    await(sync.refresh());
    settle();
    EXPECT_EQ(batches().size(), 2u) << "refresh restarts the timers with a tick at once";
    EXPECT_EQ(sync.unsyncedCount(), 0);
}

// A record made under forced online mode whose screen no longer sends it goes with the sync. Refused,
// it was no sale: it is taken back. A sale made offline happened at the till: refused, it stays
// queued and is tried again by the failed-sync timer.
TEST_F(POSSyncTransactionControllerTest, AForceOnlineRecordGoesWithTheSyncAndARefusalTakesItBack)
{
    const QStringList forced = queue(2, true);
    const QStringList offline = queue(1);
    // The batch of three is refused because of two of its sales, so each then goes alone: the
    // first is recorded, the second deleted from the store, and the offline one marked failed.
    ledger.refuse({forced[1], offline[0]});
    auto &sync = start();

    EXPECT_EQ(ledger.recorded().count(forced[0]), 1u);
    EXPECT_FALSE(ledger.recorded().contains(forced[1]));
    EXPECT_EQ(stored(QStringLiteral("transactionId = '%1'").arg(forced[1])), 0) << "taken back";
    EXPECT_EQ(stored(QStringLiteral("forceOnline = 0 AND hasFailed = 1 AND isSynced = 0")), 1);
    EXPECT_EQ(sync.unsyncedCount(), 1);
    ledger.refuse({});
    advance(60s);
    EXPECT_EQ(ledger.recorded().count(offline[0]), 1u);
    EXPECT_EQ(sync.unsyncedCount(), 0);
    // Read after the retry at 60 s, so it also shows that the deleted record did not come back
    // with the failed sales.
    EXPECT_EQ(ledger.arrivals()[forced[1]], 2) << "in the batch, then alone; never again";
}

// A 5xx is no refusal: a force-online record stays as it was and goes again with the next tick.
TEST_F(POSSyncTransactionControllerTest, AServerErrorLeavesAForceOnlineRecordToBeSentAgain)
{
    const QStringList forced = queue(1, true);
    const QStringList offline = queue(1);
    // Every request gets a server error, so the batch and each single sale fail alike and only the
    // kind of record decides what is marked.
    ledger.setFaults([] { return SyncLedger::Fault::ServerError; });
    auto &sync = start();
    EXPECT_EQ(stored(QStringLiteral("forceOnline = 1 AND hasFailed = 0 AND isSynced = 0")), 1);
    EXPECT_EQ(stored(QStringLiteral("forceOnline = 0 AND hasFailed = 1 AND isSynced = 0")), 1);
    EXPECT_EQ(sync.unsyncedCount(), 2);

    ledger.setFaults([] { return SyncLedger::Fault::None; });
    // The untouched force-online record belongs to the sync timer and goes at 10 s; the offline
    // sale is marked failed and waits until 60 s.
    advance(10s);
    EXPECT_EQ(ledger.recorded().count(forced[0]), 1u);
    advance(50s);
    EXPECT_EQ(ledger.recorded().count(offline[0]), 1u);
    EXPECT_EQ(sync.unsyncedCount(), 0);
}

TEST_F(POSSyncTransactionControllerTest, PauseDuringATickWaitsForItToFinishAndStartsNoOther)
{
    ledger.slowDelay = 300ms;
    ledger.setFaults([] { return SyncLedger::Fault::Slow; });
    // Keeps start() from sending, so that the refresh below begins the one tick the pause has to
    // meet.
    online.set(false);
    queue(7);
    auto &sync = start();
    await(sync.refresh());
    // The answer takes 300 ms, so the pause arrives while the batch of five is out. Were it to
    // return at once, the five sales would not be marked yet at the next check.
    await(sync.pause());
    EXPECT_EQ(stored(QStringLiteral("isSynced = 1")), 5) << "the pause waits for the tick under way to mark its batch";
    settle();
    EXPECT_EQ(batches().size(), 1u);
    EXPECT_EQ(sync.unsyncedCount(), 2);
    // The two remaining sales stay queued past both intervals, which shows that no timer outlived
    // the pause.
    advance(70s);
    EXPECT_EQ(batches().size(), 1u);
}

TEST_F(POSSyncTransactionControllerTest, StatusChangesRunInTheOrderTheyWereAskedFor)
{
    online.set(false);
    auto &sync = start();
    queue(2);
    // Both calls are made before either is awaited, and they are then awaited in reverse, so only
    // the order of the calls can decide the outcome.
    QCoro::Task<> refresh = sync.refresh();
    QCoro::Task<> pause = sync.pause();
    await(std::move(pause));
    await(std::move(refresh));
    settle();
    EXPECT_FALSE(sync.isSyncTimerRunning()) << "the pause asked for last has the last word";
    EXPECT_FALSE(sync.isFailedSyncTimerRunning());
    advance(70s);
    // Either number is right: the refresh may or may not have begun its tick before the pause took
    // effect.
    EXPECT_LE(batches().size(), 1u);
}

// A slow answer leaves the first batch unmarked in the store for 400 ms. A second tick reading the
// store in that time would find the same five sales and send them again, which the ledger would
// count as resends.
TEST_F(POSSyncTransactionControllerTest, TicksDoNotOverlapWhileTheServiceIsSlow)
{
    ledger.slowDelay = 400ms;
    ledger.setFaults([] { return SyncLedger::Fault::Slow; });
    online.set(false);
    queue(7);
    auto &sync = start();
    await(sync.refresh());
    // Both timers come due while the first batch is still on its way.
    clock.advance(60s);
    settle();
    EXPECT_EQ(ledger.resends(), 0) << "no sale was sent by two ticks at once";
    EXPECT_EQ(sync.unsyncedCount(), 0);
}

// Neither a 401 nor a dropped connection says anything about the sales themselves, so both leave
// them unmarked and the sync timer running. They go out at 20 s, the first tick that gets a proper
// answer.
TEST_F(POSSyncTransactionControllerTest, UnauthorizedSignsOutAndOtherFailuresEndTheTickWithoutMarking)
{
    queue(2);
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"), {.status = 401});
    auto &sync = start();
    EXPECT_EQ(logOuts, 1);
    EXPECT_TRUE(presenter.routes.contains(QStringLiteral("/logout")));
    EXPECT_EQ(stored(QStringLiteral("isSynced = 0 AND hasFailed = 0")), 2);

    // Takes the place of the 401, so the tick at 10 s fails without a second sign-out.
    service.fault(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"), {.status = std::nullopt, .dropConnection = true});
    const LogCapture log;
    advance(10s);
    EXPECT_TRUE(log.contains(QStringLiteral("Sync tick ended")));
    EXPECT_EQ(stored(QStringLiteral("isSynced = 0 AND hasFailed = 0")), 2) << "a lost answer marks nothing";
    EXPECT_TRUE(sync.isSyncTimerRunning());
    EXPECT_EQ(sync.unsyncedCount(), 2);
    EXPECT_EQ(logOuts, 1);

    service.clearFaults();
    advance(10s);
    EXPECT_EQ(sync.unsyncedCount(), 0);
}

// Compares the request body byte for byte with a stored file, so a changed field name, key order
// or number format fails the test. The two sales fill in batch, serial number, discounts, change,
// a second payment and a return.
TEST_F(POSSyncTransactionControllerTest, StoredSalesAreSentAsTheGoldenBody)
{
    auto repository = await(m_store.getPOSTransactionRepository());
    POSTransaction transaction = numberedSale(5);
    POSTransactionItem syrup = syncedLine(QStringLiteral("SYRUP"), 3, 28.75);
    syrup.quantity = 1;
    syrup.batchNumber = QStringLiteral("B-1");
    syrup.serialNumber = QStringLiteral("SN-1");
    transaction.items.append(syrup);
    transaction.grandTotal = 52.75;
    // Cash 24 and card 31 make 55 paid, less the total of 52.75.
    transaction.changeAmount = 2.25;
    // Text outside ASCII brings the encoding of the body into the comparison.
    transaction.notes = QStringLiteral("يحتاج مراجعة");
    transaction.needsReview = true;
    transaction.grandTotalDiscountPercentage = 5;
    transaction.grandTotalDiscountValue = 2.5;
    transaction.bypassGrandTotalDiscountValidations = false;
    transaction.payments.append(POSPayment{LocalizedObject{QStringLiteral("Card"), QStringLiteral("Card")}, 31});
    ASSERT_TRUE(await(repository->createTransaction(transaction)));
    POSTransaction giveBack = numberedSale(6);
    giveBack.transactionType = QStringLiteral("Returns");
    giveBack.returnedInvoiceId = QStringLiteral("INV-7");
    ASSERT_TRUE(await(repository->createTransaction(giveBack)));
    // The service takes a return only against an invoice it knows, of what the invoice sold.
    const QJsonObject sold{{"id", "PARA"}, {"quantity", 2}, {"rate", 12}, {"priceListRate", 12.5}, {"taxes", QJsonArray()}};
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/invoice-details/INV-7"),
                   QJsonObject{{"data", QJsonObject{{"invoiceId", "INV-7"}, {"additionalDiscountPercent", 0}, {"items", QJsonArray{sold}}}}});

    // The invoice route has to be in place by now, because the first tick runs within this call.
    start();
    const auto requests = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"));
    ASSERT_EQ(requests.size(), 1u);
    QFile golden(QStringLiteral(VENDORA_TEST_DATA "/golden/syncStoredSales.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Trimming drops the line break at the end of the file, which the request body does not have.
    EXPECT_EQ(requests.front().body, golden.readAll().trimmed()) << requests.front().body.toStdString();
}
