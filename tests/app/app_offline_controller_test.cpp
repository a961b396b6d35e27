/*
 * Drives AppOfflineController through two fakes, one reporting network interfaces and one saying
 * whether the service answers. isOnline() is the state recorded last and wasOnline() the one
 * before it; a signal spy counts the notifications. The tests emit the fakes' signals and read the
 * result at once, with no event loop in between.
 */
#include "app_offline_controller.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class FakeConnectivity : public ConnectivitySource
{
};

class FakeChecker : public ReachabilityChecker
{
public:
    // What hasConnection() answers when the controller asks; a test sets it before it emits an
    // interface change.
    bool reachable = false;
    int starts = 0;

    QCoro::Task<bool> hasConnection() override { co_return reachable; }
    void start() override { ++starts; }
};

class AppOfflineControllerTest : public ::testing::Test
{
protected:
    // The controller owns both fakes through the unique pointers it is given. These raw pointers
    // are for the tests to reach them and must not be deleted.
    FakeConnectivity *connectivity = new FakeConnectivity;
    FakeChecker *checker = new FakeChecker;
    AppOfflineController controller{std::unique_ptr<ConnectivitySource>(connectivity), std::unique_ptr<ReachabilityChecker>(checker)};
    // Attached after the controller is built, so notifications from its construction are not
    // counted.
    QSignalSpy isOnlineSpy{&controller, &AppOfflineController::isOnlineChanged};
};

} // namespace

TEST_F(AppOfflineControllerTest, StartsOnlineAndStartsTheChecker)
{
    EXPECT_TRUE(controller.isOnline());
    EXPECT_TRUE(controller.wasOnline());
    EXPECT_EQ(checker->starts, 1);
}

TEST_F(AppOfflineControllerTest, NoConnectivityRecordsOfflineAndKeepsThePreviousValue)
{
    LogCapture log;
    emit connectivity->connectivityChanged(ConnectivityResult::None);

    EXPECT_FALSE(controller.isOnline());
    EXPECT_TRUE(controller.wasOnline());
    EXPECT_EQ(isOnlineSpy.count(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Connectivity Changed: none")));
}

TEST_F(AppOfflineControllerTest, CheckerComingBackAfterAnOfflineSpellRecordsOnline)
{
    emit checker->statusChanged(false);
    emit checker->statusChanged(true);

    EXPECT_TRUE(controller.isOnline());
    EXPECT_FALSE(controller.wasOnline());
    EXPECT_EQ(isOnlineSpy.count(), 2);
}

TEST_F(AppOfflineControllerTest, FirstWriteNotifiesEvenWhenUnchangedLaterEqualWritesDoNot)
{
    emit checker->statusChanged(true);
    EXPECT_EQ(isOnlineSpy.count(), 1);

    emit connectivity->connectivityChanged(ConnectivityResult::None);
    emit connectivity->connectivityChanged(ConnectivityResult::None);

    // Three writes, two signals: the first "online" counts although nothing changed, the first
    // None counts, the second does not. That second write still moves the previous value, so
    // wasOnline() is now false too.
    EXPECT_EQ(isOnlineSpy.count(), 2);
    EXPECT_FALSE(controller.isOnline());
    EXPECT_FALSE(controller.wasOnline());
}

TEST_F(AppOfflineControllerTest, InterfaceUpRecordsOnlineOnlyWhenTheServiceAnswers)
{
    emit connectivity->connectivityChanged(ConnectivityResult::None);

    checker->reachable = false;
    emit connectivity->connectivityChanged(ConnectivityResult::Wifi);
    EXPECT_FALSE(controller.isOnline());
    // Still true, so the unanswered check recorded nothing; writing offline a second time would
    // have made it false.
    EXPECT_TRUE(controller.wasOnline());

    checker->reachable = true;
    emit connectivity->connectivityChanged(ConnectivityResult::Ethernet);
    EXPECT_TRUE(controller.isOnline());
    EXPECT_FALSE(controller.wasOnline());
}
