#include "configuration/detached_task.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/pos_sample_sale.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "sales_screen_fixture.h"
#include "string_extensions.h"
#include "support/test_time.h"
#include "sync_ledger.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The sales screen's till with a service that holds each sale once by its local id, whichever
// endpoint brings it, and counts what comes again.
class QueuedSalesTest : public SalesScreenFixture
{
protected:
    void SetUp() override
    {
        SalesScreenFixture::SetUp();
        ledger.install(service);
        ledger.holdSubmittedDrafts(service);
    }

    QStringList queue(int count)
    {
        QStringList ids;
        auto repository = await(till->manager->databaseController().getPOSTransactionRepository());
        for (int i = 0; i < count; ++i) {
            POSTransaction sale = sampleSale(10 + i);
            EXPECT_TRUE(await(repository->createTransaction(sale)));
            ids << *sale.posTransactionId;
        }
        return ids;
    }

    bool isSynced(const QString &localId)
    {
        return await(await(till->manager->databaseController().getPOSTransactionRepository())->isTransactionSynced(localId));
    }

    void checkoutOneSale()
    {
        load();
        add(QStringLiteral("PARA-500"));
        controller().startCheckout();
        payInCash();
    }

    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, TestTime::limit(20000)); }

    void forceOnline()
    {
        profile.forceOnlineMode = true;
        POSSessionFixture::storeProfile(*till->manager, profile);
    }

    // As when the app is closed and started again: the till's memory is new, its store the same.
    void restart()
    {
        // What the old run held, its sale in progress among it, is gone once the work it started ends.
        const std::weak_ptr<POSSession> previous = till->session;
        screen.reset();
        till->session.reset();
        till->manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr, till->folder.path());
        ASSERT_TRUE(waitFor([&] { return previous.expired(); }));
        till->session = await(till->manager->ensureSessionOpened()).value();
    }

    // Arrivals of a local id by the sync endpoint alone.
    int syncArrivals(const QString &localId) const
    {
        int count = 0;
        for (const FakeService::Request &request : service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"))) {
            for (const QJsonValue &sale : request.json().toObject().value(QStringLiteral("transactions")).toArray())
                count += sale.toObject().value(QStringLiteral("localId")).toString() == localId ? 1 : 0;
        }
        return count;
    }

    SyncLedger ledger;
};

} // namespace

TEST_F(QueuedSalesTest, TheCloseShiftScreenOverTheSalesScreenSendsEachQueuedSaleOnce)
{
    ledger.slowDelay = 500ms;
    ledger.setFaults([] { return SyncLedger::Fault::Slow; });
    const QStringList ids = queue(7);
    // As after an offline sale: a batch of five leaves at once and is slow to come back.
    startDetached(controller().syncController().refresh(), makeLogger(QStringLiteral("test")));
    ASSERT_TRUE(waitFor([this] { return ledger.requests() == 1; }));

    ScreenServices services;
    services.appModel = &model;
    services.presenter = &presenter;
    POSCloseShiftController closing(
        services, till->manager.get(), &online,
        [](QString, QString, QString, const QObject *) -> QCoro::Task<bool> { co_return true; }, [](QString) -> QCoro::Task<> { co_return; });
    await(closing.initialize());
    await(closing.closeShift());
    await(controller().syncController().whenIdle());

    for (const QString &id : ids)
        EXPECT_EQ(ledger.arrivals()[id], 1) << id.toStdString() << " was sent once";
    EXPECT_EQ(ledger.recorded().size(), 7u);
    EXPECT_EQ(ledger.resends(), 0);
}

TEST_F(QueuedSalesTest, AnAnswerLostAfterTheServiceTookTheSaleLeavesTheSaleToTheSyncAndTheServiceHoldsItOnce)
{
    ledger.loseDraftAnswers = true;
    checkoutOneSale();
    await(controller().createTransaction());

    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted) << "no Submit button offers to send it a third time";
    const QString id = submitted->transaction.posTransactionId.value();
    EXPECT_TRUE(presenter.toasts.contains(QStringLiteral("The service did not answer. The sale is queued and will be sent.")));
    EXPECT_TRUE(presenter.noInternetPopups.empty());
    ASSERT_TRUE(waitFor([&] { return isSynced(id); }));
    await(controller().syncController().whenIdle());

    EXPECT_EQ(submissions(), 1u);
    EXPECT_EQ(syncArrivals(id), 1);
    EXPECT_EQ(ledger.recorded().size(), 1u) << "the service holds one sale";
    EXPECT_EQ(ledger.resends(), 1) << "the sync's delivery is a harmless repeat";
}

// Under forced online mode a sale whose answer never came stays with its screen, which sends it
// again: the sync leaves it alone meanwhile, and the service receives it from one place.
TEST_F(QueuedSalesTest, ASaleItsScreenStillSendsIsLeftAloneByTheSync)
{
    forceOnline();
    checkoutOneSale();
    service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Internal error"}}, 500);
    ledger.holdSubmittedDrafts(service);
    await(controller().createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());
    const QString id = sale().stateAs<POSTransactionCreatedState>()->transaction.posTransactionId.value();
    DraftInvoiceDesk::install(service);
    ledger.holdSubmittedDrafts(service);

    // The home's sync button meanwhile.
    await(controller().syncController().sendQueuedNow());
    EXPECT_EQ(syncArrivals(id), 0);
    await(controller().submitAndComplete());

    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->printCount(), 1);
    EXPECT_EQ(ledger.arrivals()[id], 2) << "the answer that never came, and the one Submit";
    EXPECT_EQ(ledger.recorded().size(), 1u);
    EXPECT_EQ(ledger.resends(), 0);
}

// One purchase must not become two sales however the cashier leaves a sale whose answer never came
// under forced online mode (New, the back arrow, Escape, or closing the app): the same cart rung up
// again asks first, naming it, and Cancel leaves the service holding the one sale, which the sync
// delivers. A sale the service refused was none: ringing it up again asks nothing.
TEST_F(QueuedSalesTest, TheSameCartRungUpAfterASaleWhoseAnswerNeverCameWasLeftAsksFirst)
{
    enum class Answer { ServerError, Cut, Refused };
    enum class Way { New, BackArrow, Escape, Restart };
    struct Case
    {
        const char *name;
        Answer answer;
        Way way;
    };
    const Case cases[] = {
        {"500, left by New", Answer::ServerError, Way::New},
        {"cut, left by New", Answer::Cut, Way::New},
        {"500, left by the back arrow", Answer::ServerError, Way::BackArrow},
        {"cut, left by Escape", Answer::Cut, Way::Escape},
        {"500, the app closed and started again", Answer::ServerError, Way::Restart},
        {"cut, the app closed and started again", Answer::Cut, Way::Restart},
        {"400, left by New", Answer::Refused, Way::New},
    };
    const auto ringUp = [&] {
        add(QStringLiteral("PARA-500"));
        controller().startCheckout();
        payInCash();
    };
    forceOnline();
    load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t held = ledger.recorded().size();
        if (c.answer == Answer::Cut) {
            ledger.loseDraftAnswers = true;
        } else {
            service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}},
                           c.answer == Answer::Refused ? 400 : 500);
            ledger.holdSubmittedDrafts(service);
        }
        ringUp();
        await(controller().createTransaction());
        const QString first = service.requestsTo("POST", draftPath).back().json().toObject().value("localId").toString();
        ASSERT_EQ(bool(sale().stateAs<POSTransactionCreatedState>()), c.answer != Answer::Refused);
        ledger.loseDraftAnswers = false;
        DraftInvoiceDesk::install(service);
        ledger.holdSubmittedDrafts(service);
        // The line stays bad a while: the sync cannot deliver the sale left meanwhile.
        ledger.setFaults([] { return SyncLedger::Fault::DropBeforeRecording; });

        switch (c.way) {
        case Way::New:
            screen->newSaleNow();
            ASSERT_TRUE(waitFor([&] { return screen->stateKind() == POSTransactionsScreenController::StateKind::LoadedState && !cart().isNotEmpty(); }));
            break;
        case Way::BackArrow:
            ASSERT_TRUE(await(screen->leaveCheck()->mayLeave()));
            break;
        case Way::Escape: {
            // The first Escape backs out of checkout, the next one leaves.
            bool left = false;
            for (int press = 0; press < 3 && !left; ++press)
                left = await(screen->keyboardLeaveCheck()->mayLeave());
            ASSERT_TRUE(left);
            break;
        }
        case Way::Restart:
            restart();
            break;
        }
        if (c.way != Way::New) {
            screen = make();
            load();
        }
        questions.clear();
        ringUp();
        confirmAnswer = false;
        await(controller().createTransaction());
        confirmAnswer = true;
        if (c.answer == Answer::Refused) {
            ledger.setFaults(nullptr);
            EXPECT_TRUE(questions.isEmpty());
            ASSERT_TRUE(sale().stateAs<POSTransactionSubmittedState>()) << "created anew";
            EXPECT_NE(sale().stateAs<POSTransactionSubmittedState>()->transaction.posTransactionId, first);
        } else {
            EXPECT_EQ(questions, QStringList{POSTexts::text(QStringLiteral("same_cart_as_unsent_sale"), {StringExtensions::isolated(first)})});
            EXPECT_FALSE(sale().stateAs<POSTransactionCreatedState>()) << "cancelled, the cart is not recorded";
            ledger.setFaults(nullptr);
            await(controller().syncController().sendQueuedNow());
            EXPECT_TRUE(isSynced(first));
        }
        EXPECT_EQ(ledger.recorded().size(), held + 1) << "the service holds the one sale";
        await(controller().startNewTransaction());
    }
}
