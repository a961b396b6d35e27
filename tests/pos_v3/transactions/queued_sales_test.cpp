#include "configuration/detached_task.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/pos_sample_sale.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "sales_screen_fixture.h"
#include "string_extensions.h"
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

    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 20000); }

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
        [](QString, QString, QString) -> QCoro::Task<bool> { co_return true; }, [](QString) -> QCoro::Task<> { co_return; });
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

TEST_F(QueuedSalesTest, ARetryWhileTheSyncIsDeliveringTheSaleWaitsAndDoesNotSendItAgain)
{
    checkoutOneSale();
    service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, 400);
    ledger.holdSubmittedDrafts(service);
    await(controller().createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());
    const QString id = sale().stateAs<POSTransactionCreatedState>()->transaction.posTransactionId.value();
    DraftInvoiceDesk::install(service);
    ledger.holdSubmittedDrafts(service);

    // Another path (the home's sync button) delivers the refused sale slowly; the cashier retries meanwhile.
    ledger.slowDelay = 500ms;
    ledger.setFaults([] { return SyncLedger::Fault::Slow; });
    startDetached(controller().syncController().sendQueuedNow(), makeLogger(QStringLiteral("test")));
    ASSERT_TRUE(waitFor([this] { return ledger.requests() == 1; }));
    await(controller().submitAndComplete());

    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->printCount(), 1);
    EXPECT_EQ(submissions(), 1u) << "only the refused submission went by the draft endpoint";
    EXPECT_EQ(syncArrivals(id), 1);
    EXPECT_EQ(ledger.recorded().size(), 1u);
    EXPECT_EQ(ledger.resends(), 0);
}

// One purchase must not become two sales however the cashier leaves a sale the service refused
// (New, the back arrow, Escape) and comes back: the same cart rung up again asks first, naming it,
// and Cancel leaves the service holding the one sale, which the sync delivers.
TEST_F(QueuedSalesTest, TheSameCartRungUpAfterARefusedSaleWasLeftAnyWayAsksFirst)
{
    enum class Way { New, BackArrow, Escape };
    struct Case
    {
        const char *name;
        int status;
        Way way;
    };
    const Case cases[] = {
        {"400, left by New", 400, Way::New},
        {"500, left by New", 500, Way::New},
        {"400, left by the back arrow", 400, Way::BackArrow},
        {"500, left by the back arrow", 500, Way::BackArrow},
        {"400, left by Escape", 400, Way::Escape},
        {"500, left by Escape", 500, Way::Escape},
    };
    const auto ringUp = [&] {
        add(QStringLiteral("PARA-500"));
        controller().startCheckout();
        payInCash();
    };
    load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t held = ledger.recorded().size();
        service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, c.status);
        ledger.holdSubmittedDrafts(service);
        ringUp();
        await(controller().createTransaction());
        ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());
        ASSERT_FALSE(sale().stateAs<POSTransactionSubmittedState>());
        const QString refused = sale().stateAs<POSTransactionCreatedState>()->transaction.posTransactionId.value();
        DraftInvoiceDesk::install(service);
        ledger.holdSubmittedDrafts(service);

        switch (c.way) {
        case Way::New:
            screen->newSaleNow();
            ASSERT_TRUE(waitFor([&] { return screen->stateKind() == POSTransactionsScreenController::StateKind::LoadedState; }));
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
        EXPECT_EQ(questions, QStringList{POSTexts::text(QStringLiteral("same_cart_as_unsent_sale"), {StringExtensions::isolated(refused)})});
        EXPECT_FALSE(sale().stateAs<POSTransactionCreatedState>()) << "cancelled, the cart is not recorded";

        await(controller().syncController().sendQueuedNow());
        EXPECT_TRUE(isSynced(refused));
        EXPECT_EQ(ledger.recorded().size(), held + 1) << "the service holds the one sale";
        await(controller().startNewTransaction());
    }
}
