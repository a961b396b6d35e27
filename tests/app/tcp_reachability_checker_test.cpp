#include "tcp_reachability_checker.h"
#include "app_offline_controller.h"
#include "configuration/service_configuration.h"
#include "fake_service/fake_service.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>

#include <thread>

using namespace std::chrono_literals;

TEST(ReachabilityChecker, ProbesOnlyTheServiceHostAndPort)
{
    struct Case
    {
        const char *url;
        const char *host;
        quint16 port;
    };
    const Case cases[] = {
        {"https://api.vendora.test/v1", "api.vendora.test", 443},
        {"http://127.0.0.1:7070", "127.0.0.1", 7070},
        {"http://localhost/api", "localhost", 80},
    };
    for (const Case &c : cases) {
        const ProbeTarget target = TcpReachabilityChecker::serviceTarget(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(target.host, QString::fromUtf8(c.host)) << c.url;
        EXPECT_EQ(target.port, c.port) << c.url;
        EXPECT_EQ(target.timeout, 3s) << c.url;
    }
}

TEST(ReachabilityChecker, AnyListeningTargetMeansConnected)
{
    FakeService service{QStringLiteral("key")};
    const int port = service.start(0);
    FakeService stopped{QStringLiteral("key")};
    const int closedPort = stopped.start(0);
    stopped.stop();

    TcpReachabilityChecker reachable({{QStringLiteral("127.0.0.1"), quint16(closedPort)}, {QStringLiteral("127.0.0.1"), quint16(port)}});
    TcpReachabilityChecker unreachable({{QStringLiteral("127.0.0.1"), quint16(closedPort)}});

    EXPECT_TRUE(await(reachable.hasConnection()));
    EXPECT_FALSE(await(unreachable.hasConnection()));
}

TEST(ReachabilityChecker, ReportsOnlyChangesOfStatus)
{
    FakeService service{QStringLiteral("key")};
    const int port = service.start(0);
    TcpReachabilityChecker checker({{QStringLiteral("127.0.0.1"), quint16(port)}}, 1h);
    QSignalSpy statuses(&checker, &ReachabilityChecker::statusChanged);

    await(checker.checkNow());
    await(checker.checkNow());
    service.stop();
    await(checker.checkNow());

    ASSERT_EQ(statuses.count(), 2);
    EXPECT_TRUE(statuses[0][0].toBool());
    EXPECT_FALSE(statuses[1][0].toBool());
}

// A till whose own loop was held past the probe's limit (a screen being built on a busy machine)
// did not hear the service answer in time: the service is still reachable.
TEST(ReachabilityChecker, AnAnswerTheBusyAppHeardLateStillCounts)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    TcpReachabilityChecker checker({{QStringLiteral("127.0.0.1"), listening.serverPort(), 20ms}}, 1h);
    auto probe = checker.hasConnection();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(await(std::move(probe)));
}

// A limit that ran out before the app looked at the socket (here it has no time at all) says nothing
// about the service: the connection the system made meanwhile counts.
TEST(ReachabilityChecker, AConnectionMadeBeforeTheAppLookedCounts)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    TcpReachabilityChecker checker({{QStringLiteral("127.0.0.1"), listening.serverPort(), 0ms}}, 1h);
    EXPECT_TRUE(await(checker.hasConnection()));
}

// The app's one checker follows the service the app uses now, not the one it used when it was made.
TEST(ReachabilityChecker, TheAppProbesTheServiceItUsesNow)
{
    const auto useService = [](FakeService &service) {
        ASSERT_GT(service.start(0), 0);
        ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, service.baseUrl(), QStringLiteral("key")});
    };
    auto first = std::make_unique<FakeService>(QStringLiteral("key"));
    useService(*first);
    auto *checker = AppOfflineController::instance().findChild<ReachabilityChecker *>();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(await(checker->hasConnection()));

    first.reset();
    FakeService second{QStringLiteral("key")};
    useService(second);
    EXPECT_TRUE(await(checker->hasConnection()));
}
