/*
 * Drives the root screen through sign-in, pushed pages and a 401 from the fake service, then
 * checks that one page is left and that a second session starts afresh. Both tests stack pages
 * through the router, make the features call fail, and start that call from the home controller
 * still alive beneath the pages. The logged-in flag and the page count are polled because the
 * answer arrives through the event loop.
 */
#include "app_router.h"
#include "support/root_session.h"
#include "support/test_time.h"

#include <QSignalSpy>

namespace {

using SessionFlow = RootSessionTest;
using SessionFlowScreenshot = RootSessionTest;

// What the service was asked with an empty or missing bearer token, sign-in apart.
QStringList callsWithoutToken(const std::vector<FakeService::Request> &requests)
{
    QStringList calls;
    for (const FakeService::Request &request : requests) {
        if (request.path == QStringLiteral("/api/identity/login"))
            continue;
        // Trimming makes "Bearer " equal to the bare word, so an empty token is listed while
        // "Bearer abc" is not.
        if (request.header(QStringLiteral("authorization")).trimmed() == QStringLiteral("Bearer") || !request.hasHeader(QStringLiteral("authorization")))
            calls << request.method + QLatin1Char(' ') + request.path;
    }
    return calls;
}

} // namespace

TEST_F(SessionFlowScreenshot, SignInAndSignOutLeaveExactlyOnePage)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(settlesAt(1));

    AppRouter::instance().pushNamed(QStringLiteral("/edit_quick_access"));
    AppRouter::instance().pushNamed(QStringLiteral("/underConstruction"));
    // The home and the two pushed pages make three.
    ASSERT_TRUE(settlesAt(3));

    // A rejected session, from a call of the home under the pages.
    FakeService::Fault rejected;
    rejected.status = 401;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), rejected);
    alive<HomeScreenController>().front()->startReload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state->appModel()->isLoggedIn(); }, TestTime::limit(5000)));
    EXPECT_TRUE(settlesAt(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive<HomeScreenController>().isEmpty(); }, TestTime::limit(2000)));
    EXPECT_EQ(alive<LoginScreenController>().size(), 1);
    capture(QStringLiteral("signout_one_page"));
}

TEST_F(SessionFlow, SigningInAgainAfterARejectedSessionRunsOneHomeWithTheNewToken)
{
    ASSERT_TRUE(showRoot());
    HomeScreenController *home = signIn();
    ASSERT_TRUE(home);
    AppRouter::instance().pushNamed(QStringLiteral("/edit_quick_access"));
    ASSERT_TRUE(settlesAt(2));

    FakeService::Fault rejected;
    rejected.status = 401;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), rejected);
    home->startReload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state->appModel()->isLoggedIn(); }, TestTime::limit(5000)));
    ASSERT_TRUE(settlesAt(1));
    EXPECT_TRUE(callsWithoutToken(service.requests()).isEmpty()) << callsWithoutToken(service.requests()).join(QLatin1Char(' ')).toStdString();

    // Clearing the faults lets the new session's features call be answered, and clearing the
    // requests makes the count of one below cover the second sign-in alone.
    service.clearFaults();
    service.clearRequests();
    ASSERT_TRUE(signIn());
    EXPECT_TRUE(settlesAt(1));
    // Whatever the home does once it runs (coming online, returning to the foreground) it does once.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // A fixed wait: the check is that no second request follows, and an absence gives no condition
    // to poll for.
    QTest::qWait(300);

    EXPECT_EQ(alive<HomeScreenController>().size(), 1);
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features")).size(), 1u);
    EXPECT_TRUE(callsWithoutToken(service.requests()).isEmpty()) << callsWithoutToken(service.requests()).join(QLatin1Char(' ')).toStdString();
}
