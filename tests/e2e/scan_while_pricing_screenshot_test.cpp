/*
 * Scans one bottle twice, the second time while the first pricing request is still held open, then
 * checks that the cart and the last pricing request each hold a single line of quantity 2. The
 * pricing handler blocks on a shared future, and the test or its teardown releases it through the
 * promise.
 */
#include "cashier_session.h"

#include <QJsonArray>
#include <QJsonObject>

#include <future>

namespace {

const QString kDraftPath = QStringLiteral("/api/pos/create-update-validate-draft-invoice");
const QString kWater = QStringLiteral("6221000000031");

// The sales screen against the fake service, whose pricing of the cart waits until the test lets
// it answer.
class ScanWhilePricingScreenshot : public CashierSession
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        // The handler already in place is fetched as an argument, before handle() runs, so price
        // still produces the usual answer after the wait.
        service.handle(QStringLiteral("POST"), kDraftPath,
                       [answered = answered, price = service.handler(QStringLiteral("POST"), kDraftPath)](const FakeService::Request &request) {
                           // The wait ends after 60 seconds at the latest, and pricing then
                           // answers even if nothing released it.
                           answered.wait_for(std::chrono::seconds(60));
                           return price(request);
                       });
    }

    void TearDown() override
    {
        // A test that fails early leaves the handler waiting, so it is released before the base
        // class tears down.
        answer();
        CashierSession::TearDown();
    }

    void answer()
    {
        // A second set_value() on a promise throws, and both the test and TearDown() call this.
        if (!std::exchange(released, true))
            release.set_value();
    }

    [[nodiscard]] qsizetype pricings() const { return service.requestsTo(QStringLiteral("POST"), kDraftPath).size(); }

    std::promise<void> release;
    // Must stay declared after release, which initialises it.
    std::shared_future<void> answered = release.get_future().share();
    bool released = false;
};

TEST_F(ScanWhilePricingScreenshot, ABottleScannedWhileTheCartIsPricedJoinsTheCartAndItsNextPricing)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    ASSERT_NE(signIn(), nullptr);
    ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), QStringLiteral("scan_while_pricing_open_shift")));

    scan(kWater);
    ASSERT_TRUE(TestTime::waitUntil([&] { return pricings() == 1; }, 15000, [&] { return cartItems().join(u' ') + QStringLiteral("; ") + seen(); }));
    ASSERT_TRUE(sales()->isValidating());
    scan(kWater);
    ASSERT_TRUE(TestTime::waitUntil([&] { return !cart().lines().isEmpty() && cart().lines().back()->enteredQuantity() == 2; }, 15000,
                                    [&] { return cartItems().join(u' ') + QStringLiteral("; ") + seen(); }));
    answer();

    ASSERT_TRUE(TestTime::waitUntil([&] { return sales()->controller()->isValidated() && !sales()->isValidating(); }, 15000,
                                    [&] { return seen(); }));
    capture(QStringLiteral("scan_while_pricing_priced"));
    ASSERT_EQ(cart().lines().size(), 1);
    EXPECT_EQ(cart().lines().front()->enteredQuantity(), 2);
    // The last request is read because the first carried only one bottle.
    const QJsonArray items = service.requestsTo(QStringLiteral("POST"), kDraftPath).back().json().toObject().value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).toObject().value(QStringLiteral("quantity")).toDouble(), 2);
}

} // namespace
