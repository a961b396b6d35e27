/*
 * Follows the close-shift button of a home controller built over a session manager in a temporary
 * folder. The controller learns of the shift in two ways, by asking through checkOpenShift and by
 * hearing events on the application's shared bus, and both must move the same state.
 */
#include "pos_v3/controllers/pos_home_controller.h"

#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "support/clean_preferences.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

class POSHomeControllerTest : public CleanPreferences
{
protected:
    // Declared before manager, which takes its path, so the folder also outlasts the manager.
    QTemporaryDir folder;
    POSSessionManager manager{QStringLiteral("acme"), kUser, nullptr, folder.path()};
};

} // namespace

TEST_F(POSHomeControllerTest, TheCloseShiftButtonFollowsTheShift)
{
    POSHomeController controller(&manager);
    // The answer is an optional, still empty here; the comparison with false after the check
    // demands a known answer.
    EXPECT_FALSE(controller.isShiftOpen());
    EXPECT_FALSE(controller.showsCloseShift());

    QSignalSpy changes(&controller, &POSHomeController::stateChanged);
    await(controller.checkOpenShift());
    EXPECT_EQ(controller.isShiftOpen(), false);
    EXPECT_FALSE(controller.isLoading());
    EXPECT_EQ(changes.size(), 2); // loading, then the answer

    ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{true});
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.showsCloseShift(); }, TestTime::limit(5000)));
    ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{false});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.showsCloseShift(); }, TestTime::limit(5000)));

    storeProfile(manager);
    openShiftOf(manager);
    await(controller.checkOpenShift());
    EXPECT_TRUE(controller.showsCloseShift());
}

TEST_F(POSHomeControllerTest, AGoneControllerHearsNoMoreEvents)
{
    {
        POSHomeController controller(&manager);
    }
    // Its button shows that the event was delivered, and the destroyed controller must not be
    // called by the same fire.
    POSHomeController other(&manager);
    ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{true});
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.showsCloseShift(); }, TestTime::limit(5000)));
}
