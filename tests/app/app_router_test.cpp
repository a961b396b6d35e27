/*
 * Tests AppRouter in two ways: its table of routes through static functions, and its navigation
 * inside the real root window. Opening a page gives a task that finishes when the page has closed,
 * carrying the value it closed with or an invalid QVariant. The navigation tests therefore open a
 * page, wait for it to settle on the stack, close it and only then await the task. A depth of 1 is
 * the starting page alone, and each opened page adds one.
 */
#include "app_router.h"

#include "app_state.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/no_subscription.h"
#include "support/root_window.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QQuickItem>

namespace {

// The real root window, whose navigator opens the pages asked for.
class AppRouterNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_state.start();
        m_window = RootWindow::show(m_engine, m_log, QSize(400, 640));
        ASSERT_TRUE(m_window);
        // Finds the navigator by its C++ class name among all items of the window. If there were
        // several stack views, the last one found would be used.
        for (QQuickItem *item : m_window->findChildren<QQuickItem *>()) {
            if (item->inherits("QQuickStackView"))
                m_navigator = item;
        }
        ASSERT_TRUE(m_navigator && m_navigator->inherits("QQuickStackView"));
    }

    [[nodiscard]] QQuickItem *currentPage() const { return m_navigator->property("currentItem").value<QQuickItem *>(); }
    [[nodiscard]] int depth() const { return m_navigator->property("depth").toInt(); }

    // Waits for the page on top to settle and answers it.
    QQuickItem *pageOnTop(int expectedDepth)
    {
        // The depth can already be right while the transition still runs, so both are waited for.
        // Running out of time records a failure, but the current page is still returned, which is
        // why callers check it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return depth() == expectedDepth && !m_navigator->property("busy").toBool(); }, TestTime::limit(2000)));
        return currentPage();
    }

    LogCapture m_log;
    AppDialogService m_dialogs{nullptr};
    AppState m_state{std::make_shared<InMemoryCredentialStore>(), noSubscription};
    // Declared after the dialogs and the state, so the engine and its views are destroyed while
    // both still exist.
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    QPointer<QQuickItem> m_navigator;
};

} // namespace

TEST(AppRouter, HasExactlyTheNamedRoutes)
{
    // Both lists are sorted, so only their content counts. A route added to or taken from the
    // router has to be changed here too.
    QStringList names = AppRouter::routeNames();
    names.sort();
    QStringList expected = {"/", "/home", "/sideMenu", "/underConstruction", "/logout", "/about/info", "/settings",
                            "/contactUs", "/microsoft", "/apple", "/pos", "/edit_quick_access", "/totp",
                            "/pos/search-invoices", "/pos/payment_entry",
                            "/pos/open_shift", "/pos/close_shift", "/pos/returns", "/pos/sales"};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST(AppRouter, UnknownRouteOpensTheUnderConstructionPage)
{
    // Names have to match exactly: a missing slash, capital letters or an empty name all lead to
    // the same page.
    for (const char *name : {"/nowhere", "", "home", "/HOME"})
        EXPECT_EQ(AppRouter::sourceOf(QString::fromUtf8(name)), AppRouter::underConstructionSource()) << name;
    EXPECT_NE(AppRouter::sourceOf(QStringLiteral("/home")), AppRouter::underConstructionSource());
}
TEST(AppRouter, TheMenuAndAccountRoutesOpenTheirOwnScreens)
{
    for (const char *name : {"/sideMenu", "/about/info", "/settings", "/contactUs", "/totp", "/pos/search-invoices", "/pos/returns", "/pos/open_shift",
                             "/pos/close_shift"})
        EXPECT_NE(AppRouter::sourceOf(QString::fromUtf8(name)), AppRouter::underConstructionSource()) << name;
}

TEST(AppRouter, EveryPageExistsInTheApp)
{
    for (const QString &name : AppRouter::routeNames()) {
        const QUrl source = AppRouter::sourceOf(name);
        // Turns the URL into a resource path QFile can open: "qrc:/Vendora/x.qml" has the path
        // "/Vendora/x.qml", and the colon in front makes it ":/Vendora/x.qml".
        EXPECT_TRUE(QFile::exists(QLatin1Char(':') + source.path())) << name.toStdString() << " -> " << source.toString().toStdString();
    }
}

TEST_F(AppRouterNavigation, AnOpenedPageAnswersTheValueItClosesWithOrNoneWhenLeftWithout)
{
    const QUrl page = AppRouter::underConstructionSource();

    // Kept and awaited only after closePage(), since the task does not finish while the page is
    // open.
    auto closedWithValue = AppRouter::instance().normalNavigate(page);
    QQuickItem *opened = pageOnTop(2);
    ASSERT_TRUE(opened);
    AppRouter::instance().closePage(opened, 42);
    EXPECT_EQ(await(std::move(closedWithValue)), QVariant(42));
    EXPECT_TRUE(pageOnTop(1));

    auto leftWithout = AppRouter::instance().instantNavigate(page, {}, QStringLiteral("/stock"));
    QQuickItem *instant = pageOnTop(2);
    ASSERT_TRUE(instant);
    // The name given as the third argument becomes the page's object name.
    EXPECT_EQ(instant->objectName(), QStringLiteral("/stock"));
    // Its app bar's back arrow leaves it without a value.
    QQuickItem *back = nullptr;
    for (QQuickItem *item : instant->findChildren<QQuickItem *>()) {
        if (!back && item->inherits("QQuickToolButton") && item->isVisible())
            back = item;
    }
    ASSERT_TRUE(back);
    // Clicks the middle of the button, mapped from its own coordinates to those of the window.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    EXPECT_FALSE(await(std::move(leftWithout)).isValid());
    EXPECT_EQ(depth(), 1);
}

TEST_F(AppRouterNavigation, ClosingAPageClosesThatPageOnly)
{
    const QUrl page = AppRouter::underConstructionSource();
    auto lower = AppRouter::instance().normalNavigate(page);
    // Guarded pointers, because a page can be deleted once it leaves the stack; they then turn
    // null instead of dangling.
    const QPointer<QQuickItem> lowerPage = pageOnTop(2);
    auto upper = AppRouter::instance().normalNavigate(page);
    const QPointer<QQuickItem> upperPage = pageOnTop(3);
    ASSERT_TRUE(lowerPage && upperPage && lowerPage != upperPage);

    // The lower page finishes while the upper one is open: the upper one stays.
    AppRouter::instance().closePage(lowerPage, QStringLiteral("finished"));
    // The depth stays 3 although the lower page has asked to close. Its value is kept and arrives
    // further down, after the upper page has gone.
    EXPECT_EQ(pageOnTop(3), upperPage);

    // The upper page closes twice (a double press) while it slides away: the second asks nothing more,
    // and the lower page, on top again, closes with its own value.
    AppRouter::instance().closePage(upperPage, 1);
    AppRouter::instance().closePage(upperPage, 2);
    // The first of the two closing values counts. The second call must also not close the lower
    // page with 2, which the next line would show.
    EXPECT_EQ(await(std::move(upper)), QVariant(1));
    EXPECT_EQ(await(std::move(lower)), QVariant(QStringLiteral("finished")));
    EXPECT_TRUE(pageOnTop(1));
}

// A question asked over a page is moot once that page goes (a sign-out replaces every page): it
// closes with no value, while one asked over a page that stays waits for its answer.
TEST_F(AppRouterNavigation, ADialogGoesWithThePageItWasOpenedOver)
{
    const QUrl confirm(QStringLiteral("qrc:/Vendora/controls/ConfirmPopup.qml"));
    const QVariantMap question{{QStringLiteral("title"), QStringLiteral("Sure?")}};
    // Asked while the starting page is on top, so it belongs to that page and has to outlive the
    // one pushed next.
    auto overFirst = m_dialogs.showDialog(confirm, question);
    auto pushed = AppRouter::instance().normalNavigate(AppRouter::underConstructionSource());
    const QPointer<QQuickItem> page = pageOnTop(2);
    ASSERT_TRUE(page);
    auto overPushed = m_dialogs.showDialog(confirm, question);
    ASSERT_EQ(m_dialogs.surfaces()->rowCount(), 2);

    AppRouter::instance().goBack();
    // Waits until the page has been deleted, not merely until it has left the top of the stack.
    // Only then is the number of open questions expected to fall from 2 to 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page; }, TestTime::limit(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(5000)));
    EXPECT_FALSE(await(std::move(overPushed)).isValid());
    // The page left by goBack() has a task of its own, which is finished here; its value does not
    // matter.
    await(std::move(pushed));

    // Only the first question is left, so the topmost one is the one that gets this answer.
    m_dialogs.closeTopmost(true);
    EXPECT_EQ(await(std::move(overFirst)), QVariant(true));
}
