/*
 * Checks that a wait for a signal's next emission ends once, whether the signal fires twice or its
 * sender is destroyed.
 */
#include "configuration/next_emission.h"
#include "support/test_time.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QCoro::Task<> countWakes(QObject *sender, int &wakes)
{
    auto next = nextEmission(sender, &QObject::objectNameChanged);
    co_await std::move(next);
    ++wakes;
}

TEST(NextEmission, TwoEmissionsBeforeTheWaiterRunsWakeItOnce)
{
    QObject sender;
    int wakes = 0;
    // A QCoro task starts at once and runs to its first suspension, so it is already listening
    // when the names change.
    QCoro::Task<> waiting = countWakes(&sender, wakes);
    sender.setObjectName(QStringLiteral("first"));
    sender.setObjectName(QStringLiteral("second"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.isReady(); }, TestTime::limit(10000)));
    // Runs events still queued, so that a second wake would show in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(wakes, 1);
}

TEST(NextEmission, ASenderDestroyedFirstEndsTheWait)
{
    auto sender = std::make_unique<QObject>();
    int wakes = 0;
    QCoro::Task<> waiting = countWakes(sender.get(), wakes);
    sender.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting.isReady(); }, TestTime::limit(10000)));
    // The count shows the coroutine went on past its co_await instead of ending with an exception.
    EXPECT_EQ(wakes, 1);
}

} // namespace
