/*
 * Runs the item controller over a till with three stored items and a fake service that answers for
 * their stock. A loaded page starts from the stored quantities, and the service's answer replaces
 * those it knows; offline or after a failure the stored ones stand. Lookups by barcode and id, and
 * the timer that refreshes the stock, are checked on the same controller.
 */
#include "pos_v3/controllers/pos_item_controller.h"
#include "pos_v3/controllers/pos_lookups_controller.h"

#include "pos_v3/controllers/pos_transactions_state.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

using namespace POSSessionFixture;
using namespace std::chrono_literals;

namespace {

const QString kStockPath = QStringLiteral("/api/pos/stock-item-availiabilty");

// The barcode is derived from the code: PARA-500 gets PARA-500-CODE, a pattern the barcode test
// relies on.
POSItem itemWithStock(const QString &code, double quantity)
{
    POSItem item(code, code + QStringLiteral(" title"));
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.quantity = quantity;
    item.defaultUOM = QStringLiteral("Box");
    item.barcodes = {code + QStringLiteral("-CODE")};
    return item;
}

class POSItemControllerTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        // The stock answer knows the first two only.
        await(items->saveItems({itemWithStock(QStringLiteral("PARA-500"), 5), itemWithStock(QStringLiteral("WATER-1L"), 7),
                                itemWithStock(QStringLiteral("ZINC-10"), 3)}));
        const POSCustomerTransactionPtr &sale = till.session->currentTransaction();
        sale->initFromProfile(till.session->profileData());
        // Puts the sale straight into the loaded state, with the profile it was just initialised
        // from and its own payment lines.
        sale->setState(std::make_shared<POSMasterDataLoadedState>(till.session->sharedProfileData(), sale->paymentLines()));
        // As the item list does before it loads a page.
        controller.searchType = POSItemRepository::standardSearch;
    }

    // Keeps the order of the page, which the tests compare as a list. The page is large enough for
    // the three stored items.
    QList<double> pageQuantities()
    {
        QList<double> quantities;
        for (const SearchItemResult &result : await(controller.loadItemPage(0, 20)))
            quantities << result.item.quantity;
        return quantities;
    }

    // The presenter, the till and the flag come before the controller, whose initializer uses
    // them. The flag is read through a lambda, so a test can change it between two loads.
    FakePolicyPresenter presenter;
    Till till;
    bool online = true;
    POSItemController controller{model, makeLogger(QStringLiteral("Sales")), till.session, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
                                 [this] { return online; }};
};

} // namespace

TEST_F(POSItemControllerTest, APageTakesTheStockTheServiceAnswersAndKeepsTheRest)
{
    // The stored 5 and 7 give way to the service's 40 and 120. ZINC-10 is asked for but not
    // answered, so its 3 stays.
    EXPECT_EQ(pageQuantities(), (QList<double>{40, 120, 3}));
    const auto sent = service.requestsTo(QStringLiteral("POST"), kStockPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].body.contains("\"POSWarehouse\"")) << sent[0].body.toStdString();
    EXPECT_TRUE(sent[0].body.contains("\"ZINC-10\""));
}

TEST_F(POSItemControllerTest, OfflineOrFailingTheStoredStockStands)
{
    online = false;
    EXPECT_EQ(pageQuantities(), (QList<double>{5, 7, 3}));
    EXPECT_TRUE(service.requestsTo(QStringLiteral("POST"), kStockPath).empty());

    online = true;
    FakeService::Fault failing;
    failing.status = 500;
    service.fault(QStringLiteral("POST"), kStockPath, failing);
    EXPECT_EQ(pageQuantities(), (QList<double>{5, 7, 3}));
}

TEST_F(POSItemControllerTest, FindsItemsByBarcodeAndCodeAndListsGroups)
{
    EXPECT_EQ(await(controller.tryFindByBarcode(QStringLiteral("WATER-1L-CODE")))->id, QStringLiteral("WATER-1L"));
    EXPECT_FALSE(await(controller.tryFindByBarcode(QStringLiteral("NONE"))));
    EXPECT_EQ(await(controller.getItemById(QStringLiteral("ZINC-10")))->quantity, 3);
    EXPECT_TRUE(controller.getItemAlternatives().isEmpty());
    EXPECT_TRUE(await(POSLookupsController(till.session).getActiveIngredients()).isEmpty());
}

TEST_F(POSItemControllerTest, TheStockTimerRunsAtLeastEveryTenMinutesAndStartsOnce)
{
    // Settings are in minutes: 5 is raised to the shortest period of 10, 0 means 30, and 10 and 45
    // are kept.
    struct Case
    {
        qint64 setting;
        std::chrono::minutes period;
    } const cases[] = {{5, 10min}, {0, 30min}, {45, 45min}, {10, 10min}};
    for (const Case &c : cases)
        EXPECT_EQ(POSItemController::stockTimerPeriod(c.setting), c.period) << c.setting;

    controller.toggleSyncData(true);
    EXPECT_EQ(controller.stockTimerInterval(), 10min);
    // One timer at the same address shows that the second call neither added nor replaced it.
    const QTimer *first = controller.findChild<QTimer *>();
    controller.toggleSyncData(true);
    EXPECT_EQ(controller.findChildren<QTimer *>().size(), 1);
    EXPECT_EQ(controller.findChild<QTimer *>(), first);
    controller.toggleSyncData(false);
    EXPECT_FALSE(controller.hasStockTimer());
}
