#include "app_router.h"
#include "app_storage.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "support/root_session.h"
#include "support/test_time.h"

#include <QQmlExpression>
#include <QTest>

namespace {

// The real root window against the fake service with the demo answers: sign-in, a refusal, home.
class SignInScreenshot : public RootSessionTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    }
};

} // namespace

TEST_P(SignInScreenshot, SignInRefusedThenHomeWithModuleAndQuickAccess)
{
    // A choice kept from an earlier session on this machine.
    AppStorage(m_credentials).setQuickAccessFeatures({QStringLiteral("Vendora_Payment_Entry"), QStringLiteral("Vendora_Sales")});
    QQuickWindow *window = showRoot();
    ASSERT_TRUE(window);
    LoginScreenController *login = RootWindow::waitFor<LoginScreenController>(*window);
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->versionLine().endsWith(QStringLiteral(" LOCAL")));
    capture(QStringLiteral("signin"));

    login->setOrganizationCode(DemoIdentity::organizationCode);
    login->setUserId(DemoIdentity::userId);
    login->setPassword(QStringLiteral("not-the-password"));
    login->login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->messageVisible(); }, TestTime::limit(5000)));
    EXPECT_EQ(login->errorText(), AppLocalizations::text(QStringLiteral("unauthorized")));
    capture(QStringLiteral("signin_refused"));
    for (const QString &line : m_log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("not-the-password"))) << line.toStdString();

    login->setPassword(DemoIdentity::password);
    login->login();
    HomeScreenController *home = RootWindow::waitFor<HomeScreenController>(*window);
    ASSERT_TRUE(home) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->isLoading(); }, TestTime::limit(5000)));
    EXPECT_EQ(home->modules()->featuresOf(QStringLiteral("Vendora"))->count(), 4);
    EXPECT_EQ(home->quickAccess()->features()->count(), 2);
    EXPECT_EQ(m_state->appModel()->userId(), DemoIdentity::userId);
    capture(QStringLiteral("home"));

    // No shift is open in the store yet: a feature opens the shift opening, and leaving it without
    // opening a shift opens nothing more.
    QStringList opened;
    const auto watch = QObject::connect(&AppRouter::instance(), &AppRouter::pageRequested, window,
                                        [&](int, const QUrl &source, const QVariantMap &, bool) { opened << source.toString(); });
    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, TestTime::limit(5000)));
    EXPECT_EQ(opened, QStringList{AppRouter::sourceOf(POSShiftNavigation::openShiftRoute()).toString()});
    const auto items = window->findChildren<QQuickItem *>();
    const auto navigator = std::ranges::find_if(items, [](QQuickItem *item) { return item->inherits("QQuickStackView"); });
    ASSERT_NE(navigator, items.end());
    QQmlExpression(qmlContext(*navigator), *navigator, QStringLiteral("pop()")).evaluate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("No shift was opened")); }, TestTime::limit(5000)));
    EXPECT_EQ(opened.size(), 1);
    QObject::disconnect(watch);

    AppRouter::instance().pushNamed(QStringLiteral("/edit_quick_access"));
    capture(QStringLiteral("edit_quick_access"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SignInScreenshot, ::testing::Values("en", "ar"));
