/*
 * Drives the sales screen through the whole app window and captures pictures of its pop-ups and
 * messages along the way. openSales() does the groundwork: it shows the root window, signs in,
 * fills the till's database, and then presses the home's sales button and waits for the screen to
 * load. The tests run once per window size, find controls by name, tap them with mouse events and
 * poll for the outcome, because pages, dialogs and toasts appear some time after the event.
 * Dialogs are read from the surface model, toasts from a recorder that has to be connected before
 * the tap.
 */
#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "pos_routes.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"
#include "support/root_session.h"
#include "support/scene_window.h"
#include "support/window_settling.h"

#include <QTest>

#include <memory>

namespace {

// The sales screen in the app's root, opened from the home's sales button with the demo cashier's
// shift open and two items stored.
class SalesPiecesInAppScreenshot : public RootSessionTest
{
protected:
    // The routes go in after the base class has set up. A failed assertion here makes GoogleTest
    // skip the test body, while TearDown() still runs.
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    }

    void TearDown() override
    {
        // A test may end offline, as the one on the cards' icons does, so the connection is
        // restored before the base class takes the session down.
        setOnline(true);
        RootSessionTest::TearDown();
    }

    // Signs in at that size and opens the sales screen; without a default customer the sale starts
    // with none.
    POSTransactionsScreenController *openSales(QSize size, bool withCustomer)
    {
        // Fatal assertions cannot be used in a function that returns a value, so a failed step
        // gives null and the test asserts on that.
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
            // The default customer is saved in the customer repository too, so the profile does
            // not refer to one that the till's database lacks.
            await(await(manager.databaseController().getCustomerRepository())->saveCustomers({profile.defaultCustomer}));
        }
        POSSessionFixture::storeProfile(manager, profile);
        POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
        await(await(manager.databaseController().getPOSItemRepository())
                  ->saveItems({storeItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol 500 mg")),
                               storeItem(QStringLiteral("ZINC-50"), QStringLiteral("Zinc tablets"))}));
        // The profile, the open shift and the items are stored before the button is pressed, so
        // they are there for the screen's first load.
        setOnline(true);
        home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
        // value(0) gives null while the list is empty, so the poll can start before the page has
        // created its controller.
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
        // A tap while a pop-up still closes can land in its closing transition.
        EXPECT_TRUE(WindowSettling::settle(*m_window));
        // The centre is taken in the item's own coordinates and mapped to the window: an unscaled
        // item of 100 by 40 at (200, 300) is hit at (250, 320). The item must not be null.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The last row counts as the top: with two surfaces open, row 1 is read. With none open the
    // map is empty.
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

// The till's two shapes: landscape, then portrait.
class SalesPiecesInBothShapesScreenshot : public SalesPiecesInAppScreenshot, public ::testing::WithParamInterface<QSize>
{
protected:
    // The height has to exceed the width, so a square window would count as landscape.
    [[nodiscard]] bool portrait() const { return GetParam().height() > GetParam().width(); }
    [[nodiscard]] QString shapeName() const { return portrait() ? QStringLiteral("portrait") : QStringLiteral("landscape"); }

    // The texts of the toasts shown from now on.
    [[nodiscard]] std::shared_ptr<QStringList> recordToasts() const
    {
        // The list is shared by the caller and the connection, so it lives as long as either needs
        // it. It keeps the texts of toasts that have already gone, so a short-lived one is not
        // missed between two polls.
        auto texts = std::make_shared<QStringList>();
        const AppToastModel *model = AppDialogService::current()->toasts();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, [model, texts](const QModelIndex &, int first, int last) {
            // Both ends are included: first 2 and last 3 add two texts.
            for (int row = first; row <= last; ++row)
                texts->append(model->data(model->index(row), AppToastModel::TextRole).toString());
        });
        return texts;
    }
};

TEST_P(SalesPiecesInBothShapesScreenshot, ACardsIconsOpenTheOtherWarehousesWhileOnlineAndTheDetailsOfTheSale)
{
    POSTransactionsScreenController *sales = openSales(GetParam(), true);
    ASSERT_NE(sales, nullptr);
    QQuickItem *stock = nullptr;
    // Each call looks the icon up afresh and leaves it in stock, so the tap uses the item found by
    // the latest poll.
    const auto stockIcon = [&] { return (stock = visibleItem(QStringLiteral("itemStock"))) != nullptr; };
    ASSERT_TRUE(QTest::qWaitFor(stockIcon, TestTime::limit(10000)));
    // Only the portrait list has a scan button.
    EXPECT_EQ(visibleItem(QStringLiteral("scanButton")) != nullptr, portrait());

    // The details a card opens belong to the sale: leaving them ends its cart's replacement mode.
    POSCartController &cart = sales->controller()->cartController();
    // Switched on by hand, so that the wait for false below shows leaving the details to have
    // ended it.
    cart.setReplacing(true);
    click(visibleItem(QStringLiteral("itemInfo")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("addToCart")) != nullptr; }, TestTime::limit(10000)));
    // Key events need an active window to reach the focused item, so this comes before Escape.
    ASSERT_TRUE(Screenshots::activate(*m_window));
    QTest::keyClick(m_window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cart.isReplacing(); }, TestTime::limit(5000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("addToCart")) == nullptr; }, TestTime::limit(5000)));

    // The list may have been rebuilt while the details were open, so the icon is found again
    // instead of reusing the old pointer.
    ASSERT_TRUE(QTest::qWaitFor(stockIcon, TestTime::limit(10000)));
    click(stock);
    // The result is kept and asserted after the capture, so a failed wait still leaves a picture
    // of what was on screen.
    const bool shown = QTest::qWaitFor([&] { return visibleItem(QStringLiteral("warehouseStock")) != nullptr; }, TestTime::limit(10000));
    capture(QStringLiteral("sales_item_stock_") + shapeName());
    ASSERT_TRUE(shown);
    // The warehouse dialog is closed before the connection drops, so the last check is about the
    // cards alone.
    m_dialogs.surfaces()->closeDialogs();

    // Offline the cards lose the icon at once.
    setOnline(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("itemStock")) == nullptr; }, TestTime::limit(5000)));
}

TEST_P(SalesPiecesInBothShapesScreenshot, TappingTheGreyedItemsOrCartWithoutACustomerSaysWhy)
{
    POSTransactionsScreenController *sales = openSales(GetParam(), false);
    ASSERT_NE(sales, nullptr);
    // The taps below are about a sale with no customer, so the test stops here if the screen
    // started with one.
    ASSERT_FALSE(sales->hasCustomer());
    const auto toasts = recordToasts();
    const QString why = AppLocalizations::text(QStringLiteral("select_customer_first"));
    // Landscape greys the item panel and the cart area apart, and explains in an error dialog;
    // portrait greys one part holding both, and explains in a toast.
    const QStringList areas = portrait() ? QStringList{QStringLiteral("itemGrid")}
                                         : QStringList{QStringLiteral("itemGrid"), QStringLiteral("emptyCartImage")};
    for (const QString &area : areas) {
        SCOPED_TRACE(area.toStdString());
        QQuickItem *target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = visibleItem(area)) != nullptr; }, TestTime::limit(10000)));
        click(target);
        if (portrait()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return toasts->contains(why); }, TestTime::limit(10000))) << toasts->join(u'|').toStdString();
            capture(QStringLiteral("sales_select_customer_first_portrait"));
            // Portrait has one area and no dialog to check or close.
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(10000)));
        const QVariantMap dialog = topSurface();
        EXPECT_EQ(dialog.value(QStringLiteral("kind")).value<AppSurfaceModel::Kind>(), AppSurfaceModel::Kind::ErrorDialog);
        EXPECT_EQ(dialog.value(QStringLiteral("options")).toMap().value(QStringLiteral("title")).toString(), why);
        capture(QStringLiteral("sales_select_customer_first_") + area);
        // The dialog has to be gone before the next area is tapped: left open, its row would
        // satisfy the count of 1 at once.
        click(visibleItem(QStringLiteral("errorOkButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(5000)));
    }
    // Nothing else changed.
    EXPECT_FALSE(sales->hasCustomer());
    EXPECT_FALSE(sales->hasLines());
}

// GoogleTest needs a distinct name for each value. 1280 by 800 gives Landscape and 600 by 1000
// gives Portrait, so a further size of either shape would need more in its name.
INSTANTIATE_TEST_SUITE_P(Shapes, SalesPiecesInBothShapesScreenshot, ::testing::Values(QSize(1280, 800), QSize(600, 1000)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return info.param.height() > info.param.width() ? std::string("Portrait") : std::string("Landscape");
                         });

} // namespace
