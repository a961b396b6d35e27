#include "app_router.h"

#include "support/await.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

TEST(AppRouter, HasExactlyTheThirteenNamedRoutes)
{
    QStringList names = AppRouter::routeNames();
    names.sort();
    QStringList expected = {"/", "/home", "/sideMenu", "/underConstruction", "/logout", "/about/info", "/settings",
                            "/contactUs", "/microsoft", "/apple", "/pos", "/edit_quick_access", "/totp"};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST(AppRouter, UnknownRouteOpensTheUnderConstructionPage)
{
    for (const char *name : {"/nowhere", "", "home", "/HOME"})
        EXPECT_EQ(AppRouter::sourceOf(QString::fromUtf8(name)), AppRouter::underConstructionSource()) << name;
    EXPECT_NE(AppRouter::sourceOf(QStringLiteral("/home")), AppRouter::underConstructionSource());
}
TEST(AppRouter, EveryPageExistsInTheApp)
{
    for (const QString &name : AppRouter::routeNames()) {
        const QUrl source = AppRouter::sourceOf(name);
        EXPECT_TRUE(QFile::exists(QLatin1Char(':') + source.path())) << name.toStdString() << " -> " << source.toString().toStdString();
    }
}

TEST(AppRouter, APushedRouteIsAwaitedUntilItsPageLeavesTheNavigator)
{
    AppRouter &router = AppRouter::instance();
    auto *page = new QObject;
    const auto connection = QObject::connect(&router, &AppRouter::navigationRequested, &router,
                                             [&](const QUrl &, bool) { router.pageOpened(page); });
    bool closed = false;
    auto wait = [](AppRouter &router, bool &closed) -> QCoro::Task<> {
        co_await router.pushNamedAndWait(QStringLiteral("/underConstruction"));
        closed = true;
    }(router, closed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed);

    delete page;
    await(std::move(wait));
    EXPECT_TRUE(closed);
    QObject::disconnect(connection);

    // Without a navigator nothing opens, so nothing is waited for.
    await(router.pushNamedAndWait(QStringLiteral("/underConstruction")));
}
