#include "app_router.h"

#include <gtest/gtest.h>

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
