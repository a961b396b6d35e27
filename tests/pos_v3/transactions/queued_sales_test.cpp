#include "configuration/detached_task.h"
#include "pos_v3/database/pos_sample_sale.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "sales_screen_fixture.h"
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
