/*
 * Checks that a task under a time limit passes on its value or exception in time, and gives
 * nothing once the limit is reached. Two clocks are involved: the test's clock drives the limit,
 * while Pending wakes its task through a clock of its own, so finishing a task does not use up any
 * of the limit.
 */
#include "configuration/time_limit.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// A task that ends only when the test says so, with a value or a failure.
class Pending : public QObject
{
public:
    int value = 0;
    bool fail = false;
    bool done = false;

    QCoro::Task<int> task()
    {
        // A loop, since a clock move only means "look again"; if done is already set, the task
        // returns without suspending.
        while (!done)
            co_await qCoro(&m_clock, &ManualClock::moved);
        if (fail)
            throw std::runtime_error("refused");
        co_return value;
    }

    void finish(int result)
    {
        // The result and the flag are set before the clock moves, because that move resumes the
        // task, which reads them. Advancing by 0ms wakes it without passing time.
        value = result;
        done = true;
        m_clock.advance(0ms);
    }

    void failNow()
    {
        fail = true;
        done = true;
        m_clock.advance(0ms);
    }

private:
    ManualClock m_clock;
};

} // namespace

TEST(TimeLimit, TaskWithinTheLimitGivesItsValueOrItsFailure)
{
    ManualClock clock;
    Pending pending;
    auto limited = withTimeLimit(pending.task(), 10s, clock.delay());
    std::optional<int> result;
    // Named: a lambda coroutine reads its captures from the closure, which must outlive the wait.
    const auto wait = [&]() -> QCoro::Task<> { result = co_await std::move(limited); };
    auto waiter = wait();

    clock.advance(9s);
    pending.finish(42);
    // Read with no event loop turn in between: finish() carries the value through to the waiter
    // before it returns.
    EXPECT_EQ(result, 42);

    Pending failing;
    auto limitedFailure = withTimeLimit(failing.task(), 10s, clock.delay());
    bool threw = false;
    const auto waitForFailure = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(limitedFailure);
        } catch (const std::runtime_error &) {
            threw = true;
        }
    };
    auto failureWaiter = waitForFailure();
    failing.failNow();
    EXPECT_TRUE(threw);
}

TEST(TimeLimit, LimitReachedGivesNothingAndALateValueIsDropped)
{
    ManualClock clock;
    Pending pending;
    auto limited = withTimeLimit(pending.task(), 10s, clock.delay());
    bool finished = false;
    // Starts as -1 so that the later nullopt proves an assignment took place.
    std::optional<int> result = -1;
    const auto wait = [&]() -> QCoro::Task<> {
        result = co_await std::move(limited);
        finished = true;
    };
    auto waiter = wait();

    // 9999 ms is still within the limit; 1 ms more makes the full 10 s.
    clock.advance(9999ms);
    EXPECT_FALSE(finished);
    clock.advance(1ms);
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, std::nullopt);

    pending.finish(7);
    EXPECT_EQ(result, std::nullopt);
}
