#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "pos_routes.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"
#include "support/root_session.h"
#include "support/scene_window.h"

#include <QTest>

namespace {

// The sales screen in the app's root, opened from the home's sales button with the demo cashier's
// shift open and two items stored.
class SalesPiecesInAppScreenshot : public RootSessionTest
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    }

    void TearDown() override
    {
        setOnline(true);
        RootSessionTest::TearDown();
    }

    // Signs in at that size and opens the sales screen; without a default customer the sale starts
    // with none.
    POSTransactionsScreenController *openSales(QSize size, bool withCustomer)
    {
        if (!showRoot(size))
            return nullptr;
        HomeScreenController *home = signIn();
        if (!home)
            return nullptr;
        POSSessionManager &manager = *m_state->posSessionManager();
        POSProfileData profile = POSSessionFixture::profileData();
        profile.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        if (withCustomer) {
            profile.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
            await(await(manager.databaseController().getCustomerRepository())->saveCustomers({profile.defaultCustomer}));
        }
        POSSessionFixture::storeProfile(manager, profile);
        POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
        await(await(manager.databaseController().getPOSItemRepository())
                  ->saveItems({storeItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol 500 mg")),
                               storeItem(QStringLiteral("ZINC-50"), QStringLiteral("Zinc tablets"))}));
        setOnline(true);
        home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
        POSTransactionsScreenController *sales = nullptr;
        (void)QTest::qWaitFor([&] { return (sales = alive<POSTransactionsScreenController>().value(0)) && sales->isLoaded(); }, TestTime::limit(10000));
        return sales;
    }

    static POSItem storeItem(const QString &code, const QString &title)
    {
        POSItem item(code, title);
        item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        item.priceListRate = 12.5;
        item.quantity = 40;
        return item;
    }

    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const { return SceneWindow::findIn(m_window->contentItem(), name); }

    void click(QQuickItem *item) const
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    [[nodiscard]] QVariantMap topSurface() const
    {
        AppSurfaceModel *surfaces = m_dialogs.surfaces();
        const int rows = surfaces->rowCount();
        if (rows == 0)
            return {};
        const QModelIndex top = surfaces->index(rows - 1);
        return {{QStringLiteral("kind"), surfaces->data(top, AppSurfaceModel::KindRole)},
                {QStringLiteral("options"), surfaces->data(top, AppSurfaceModel::OptionsRole)}};
    }
};

TEST_F(SalesPiecesInAppScreenshot, ACardsStockIconOpensTheOtherWarehousesWhileOnline)
{
    ASSERT_NE(openSales(QSize(1280, 800), true), nullptr);
    QQuickItem *stock = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (stock = visibleItem(QStringLiteral("itemStock"))) != nullptr; }, TestTime::limit(10000)));
    // The landscape list has no scan button.
    EXPECT_EQ(visibleItem(QStringLiteral("scanButton")), nullptr);

    click(stock);
    const bool shown = QTest::qWaitFor([&] { return visibleItem(QStringLiteral("warehouseStock")) != nullptr; }, TestTime::limit(10000));
    capture(QStringLiteral("sales_item_stock"));
    ASSERT_TRUE(shown);
    m_dialogs.surfaces()->closeDialogs();

    // Offline the cards lose the icon at once.
    setOnline(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("itemStock")) == nullptr; }, TestTime::limit(5000)));
}

TEST_F(SalesPiecesInAppScreenshot, TappingTheGreyedItemListWithoutACustomerSaysWhy)
{
    POSTransactionsScreenController *sales = openSales(QSize(1280, 800), false);
    ASSERT_NE(sales, nullptr);
    ASSERT_FALSE(sales->hasCustomer());
    QQuickItem *grid = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (grid = visibleItem(QStringLiteral("itemGrid"))) != nullptr; }, TestTime::limit(10000)));
    // The greyed panel answers a tap with why it is inactive.
    QQuickItem *panel = grid;
    while (panel && panel->metaObject()->indexOfSignal("tappedWhileDisabled()") < 0)
        panel = panel->parentItem();
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->childItems().constFirst()->opacity(), 1.0);
    QMetaObject::invokeMethod(panel, "tappedWhileDisabled");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(10000)));
    const QVariantMap dialog = topSurface();
    EXPECT_EQ(dialog.value(QStringLiteral("kind")).value<AppSurfaceModel::Kind>(), AppSurfaceModel::Kind::ErrorDialog);
    EXPECT_EQ(dialog.value(QStringLiteral("options")).toMap().value(QStringLiteral("title")).toString(),
              AppLocalizations::text(QStringLiteral("select_customer_first")));
    capture(QStringLiteral("sales_select_customer_first"));
    m_dialogs.surfaces()->closeDialogs();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
    // Nothing else changed.
    EXPECT_FALSE(sales->hasCustomer());
    EXPECT_FALSE(sales->hasLines());
}

} // namespace
