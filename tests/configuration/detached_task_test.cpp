/*
 * Checks that an exception thrown by a detached task, which nobody awaits, still ends up in the
 * log.
 */
#include "configuration/detached_task.h"
#include "support/log_capture.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

TEST(DetachedTask, FailureAfterASuspensionIsLoggedNotLost)
{
    LogCapture log;
    bool finished = false;
    auto failing = [&]() -> QCoro::Task<> {
        // Suspending here makes the throw happen after startDetached has returned.
        co_await QCoro::sleepFor(1ms);
        // Set with no suspension before the throw, so once the wait sees true the throw has
        // happened as well.
        finished = true;
        throw std::runtime_error("probe exploded");
    };

    startDetached(failing(), makeLogger(QStringLiteral("Probe")));

    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, TestTime::limit(5000)));
    EXPECT_TRUE(log.contains(QStringLiteral("probe exploded")));
}
