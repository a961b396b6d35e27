/*
 * Checks when the back and home actions of an app bar ask to leave. Back awaits an optional check
 * first and counts leaveRequested signals afterwards; home asks the check too but leaves without
 * its answer.
 */
#include "controls/app_bar_back_action.h"

#include "support/await.h"

#include <gtest/gtest.h>

#include <QCoroTimer>

namespace {

using namespace std::chrono_literals;

// The answer has three states: an empty optional means the check gave none, and back then leaves
// as it does for true.
AppBarBackAction::CanPop canPopAnswering(std::optional<bool> answer)
{
    return [answer]() -> QCoro::Task<std::optional<bool>> { co_return answer; };
}

TEST(AppBarBackAction, BackArrowLeavesUnlessTheCheckSaysNo)
{
    struct Case
    {
        const char *name;
        AppBarBackAction::CanPop canPop;
        bool leaves;
    } const cases[] = {
        {"no check", {}, true},
        {"yes", canPopAnswering(true), true},
        {"no answer", canPopAnswering(std::nullopt), true},
        {"no", canPopAnswering(false), false},
        {"check fails", []() -> QCoro::Task<std::optional<bool>> {
             // The unreachable co_return makes the lambda a coroutine, so the exception comes out
             // of the awaited task and not out of the call.
             throw std::runtime_error("boom");
             co_return true;
         }, false},
    };
    for (const Case &c : cases) {
        AppBarBackAction action(c.canPop);
        int leaves = 0;
        QObject::connect(&action, &AppBarBackAction::leaveRequested, [&leaves] { ++leaves; });
        await(action.goBackAfterCheck());
        EXPECT_EQ(leaves, c.leaves ? 1 : 0) << c.name;
    }
}

TEST(AppBarBackAction, HomeLeavesWithoutWaitingForTheCheck)
{
    bool asked = false;
    AppBarBackAction action([&asked]() -> QCoro::Task<std::optional<bool>> {
        asked = true;
        co_await QCoro::sleepFor(1h);
        co_return false;
    });
    int leaves = 0;
    QObject::connect(&action, &AppBarBackAction::leaveRequested, [&leaves] { ++leaves; });

    // Nothing waits here, so the signal must come while the one-hour check is still pending.
    action.homePressed();

    EXPECT_TRUE(asked);
    EXPECT_EQ(leaves, 1);
}

} // namespace
