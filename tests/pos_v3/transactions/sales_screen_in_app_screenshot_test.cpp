#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "pos_routes.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "support/pos_session_fixture.h"
#include "support/root_session.h"
#include "support/scene_window.h"

#include <QTest>

namespace {

// The sales screen in the app's root: from the home's sales button, with the demo cashier's shift
// already open, to the returns screen by the app bar and back home.
class SalesScreenInAppScreenshot : public RootSessionTest
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    }

    void openTill()
    {
        POSSessionManager &manager = *m_state->posSessionManager();
        POSProfileData profile = POSSessionFixture::profileData();
        profile.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        profile.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
        await(await(manager.databaseController().getCustomerRepository())->saveCustomers({profile.defaultCustomer}));
        POSSessionFixture::storeProfile(manager, profile);
        POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
    }

    [[nodiscard]] POSTransactionsScreenController *screenOf(const QString &type) const
    {
        for (POSTransactionsScreenController *screen : alive<POSTransactionsScreenController>()) {
            if (screen->transactionType() == type && screen->isLoaded())
                return screen;
        }
        return nullptr;
    }

    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const { return SceneWindow::findIn(m_window->contentItem(), name); }

    void click(QQuickItem *item) const
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
};

TEST_F(SalesScreenInAppScreenshot, TheHomeOpensTheSalesScreenWhoseBarJumpsToReturnsAndBack)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    const int homeDepth = depth();
    openTill();

    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Sales")) != nullptr; }, 10000));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    EXPECT_TRUE(screenOf(QStringLiteral("Sales"))->hasCustomer());
    // Once the pushed page has loaded its layout, the cashier can scan or type at once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *focused = m_window->activeFocusItem();
        return focused && focused->objectName() == QStringLiteral("itemSearchField");
    }, 2000)) << (m_window->activeFocusItem() ? qPrintable(m_window->activeFocusItem()->objectName()) : "none");
    capture(QStringLiteral("sales_screen_in_app"));

    // The screen's own button does nothing; another one replaces the screen above home.
    QQuickItem *sales = visibleItem(QStringLiteral("jump:/pos/sales"));
    ASSERT_NE(sales, nullptr);
    click(sales);
    QTest::qWait(200);
    EXPECT_EQ(depth(), homeDepth + 1);
    EXPECT_EQ(alive<POSTransactionsScreenController>().size(), 1);

    QQuickItem *returns = visibleItem(QStringLiteral("jump:/pos/returns"));
    ASSERT_NE(returns, nullptr);
    click(returns);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Returns")) != nullptr; }, 10000));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive<POSTransactionsScreenController>().size() == 1; }, 2000));
    capture(QStringLiteral("returns_screen_in_app"));

    QQuickItem *back = visibleItem(QStringLiteral("appBarBack"));
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_TRUE(settlesAt(homeDepth));
}

// On a small screen the bar's title gives way: nothing is drawn over it and the actions stay inside
// the window, in either direction.
class SalesBarFits : public SalesScreenInAppScreenshot, public ::testing::WithParamInterface<const char *>
{
protected:
    [[nodiscard]] QRectF sceneRect(QQuickItem *item) const { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
};

TEST_P(SalesBarFits, JumpButtonsTitleAndActionsShareTheWidth)
{
    AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    ASSERT_NE(showRoot(QSize(1024, 768)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    openTill();
    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Sales")) != nullptr; }, 10000));
    QTest::qWait(300);
    capture(QStringLiteral("sales_bar_1024"));

    QQuickItem *title = visibleItem(QStringLiteral("appBarTitle"));
    QQuickItem *lastJump = visibleItem(QStringLiteral("jump:/pos/payment_entry"));
    QQuickItem *connection = visibleItem(QStringLiteral("connectionIndicator"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(lastJump, nullptr);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(sceneRect(title).intersects(sceneRect(lastJump)));
    const QRectF window(0, 0, m_window->width(), m_window->height());
    EXPECT_TRUE(window.contains(sceneRect(connection))) << sceneRect(connection).x();
}

INSTANTIATE_TEST_SUITE_P(Languages, SalesBarFits, ::testing::Values("en", "ar"));

} // namespace
