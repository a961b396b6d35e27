/*
 * Checks one run of the loading button as an ordered list of steps: state changes, pauses and the
 * success call. Trace swaps the controller's pause for one that only notes its length, so a run
 * ends without real waiting and can be compared as a whole. The helpers build the actions and
 * write the expected states in the format Trace uses. Further tests cover a disabled tap, a second
 * tap during a run, and a button destroyed halfway through its run.
 */
#include "controls/app_rounded_loading_button_controller.h"

#include "support/await.h"

#include <gtest/gtest.h>

#include <QCoroTimer>

#include <memory>
#include <stdexcept>

namespace {

using Controller = AppRoundedLoadingButtonController;
using State = Controller::ButtonState;
using namespace std::chrono_literals;

// What the button went through: its states and label flag, the pauses and the success call.
struct Trace
{
    // Signal handlers and the pause all append here, so the order across the three sources is
    // kept.
    QStringList steps;

    void attach(Controller &button)
    {
        // The signal also fires when only the label returns, so a run ends in two Idle steps: one
        // without and one with "+label".
        QObject::connect(&button, &Controller::stateChanged, [this, &button] {
            steps << QStringLiteral("%1%2").arg(int(button.state())).arg(button.labelShown() ? "+label" : "");
        });
        QObject::connect(&button, &Controller::succeeded, [this] { steps << QStringLiteral("onSuccess"); });
        // Returning at once keeps the test fast; only the requested length is noted.
        button.setPause([this](std::chrono::milliseconds duration) -> QCoro::Task<> {
            steps << QStringLiteral("wait %1").arg(duration.count());
            co_return;
        });
    }
};

// Has to build the same text as the stateChanged handler in Trace, or no comparison can match.
QString state(State value, bool label = false)
{
    return QStringLiteral("%1%2").arg(int(value)).arg(label ? "+label" : "");
}

Controller::Action actionAnswering(bool success)
{
    return [success]() -> QCoro::Task<bool> { co_return success; };
}

TEST(AppRoundedLoadingButtonController, SuccessShowsTheMarkThenRunsTheCallThenReturnsTheLabel)
{
    Controller button(actionAnswering(true));
    Trace trace;
    trace.attach(button);

    await(button.run());

    // The 750 ms wait shows the mark before the success call, 250 ms follow the call, and 150 ms
    // pass between Idle and the label.
    EXPECT_EQ(trace.steps, (QStringList{state(State::Loading), state(State::Success), QStringLiteral("wait 750"),
                                        QStringLiteral("onSuccess"), QStringLiteral("wait 250"), state(State::Idle),
                                        QStringLiteral("wait 150"), state(State::Idle, true)}));
}

TEST(AppRoundedLoadingButtonController, FailureOrThrowingActionShowsTheErrorMarkAndSkipsTheSuccessCall)
{
    // Three ways to fail share one sequence: an answer of false, an exception, and an empty action
    // that cannot be called.
    const Controller::Action failures[] = {
        actionAnswering(false),
        []() -> QCoro::Task<bool> {
            throw std::runtime_error("socket closed");
            // Never reached, but it makes the lambda a coroutine, so the exception is kept in the
            // task and not thrown out of the call.
            co_return true;
        },
        {},
    };
    for (const auto &action : failures) {
        Controller button(action);
        Trace trace;
        trace.attach(button);

        await(button.run());

        EXPECT_EQ(trace.steps, (QStringList{state(State::Loading), state(State::Error), QStringLiteral("wait 1500"),
                                            state(State::Idle), QStringLiteral("wait 150"), state(State::Idle, true)}));
    }
}

TEST(AppRoundedLoadingButtonController, DisabledTapOnlyReportsTheTap)
{
    int runs = 0;
    Controller button([&runs]() -> QCoro::Task<bool> {
        ++runs;
        co_return true;
    });
    button.setEnabled(false);
    int disabledTaps = 0;
    QObject::connect(&button, &Controller::disabledTapped, [&] { ++disabledTaps; });

    button.tap();

    EXPECT_EQ(disabledTaps, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(button.state(), State::Idle);
    EXPECT_TRUE(button.labelShown());
}

TEST(AppRoundedLoadingButtonController, TapWhileBusyStartsNothingMore)
{
    int runs = 0;
    Controller button([&runs]() -> QCoro::Task<bool> {
        ++runs;
        // Keeps the first run unfinished while the second tap arrives. The counter rises before
        // this line, so it can be read right after the taps.
        co_await QCoro::sleepFor(1h);
        co_return true;
    });

    button.tap();
    button.tap();

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button.state(), State::Loading);
    EXPECT_FALSE(button.labelShown());
}

TEST(AppRoundedLoadingButtonController, ButtonClosedDuringItsWaitsEndsQuietly)
{
    auto button = std::make_unique<Controller>(actionAnswering(true));
    QStringList pauses;
    // The success call pops the screen, and the button goes with it during the next wait.
    button->setPause([&pauses, &button](std::chrono::milliseconds duration) -> QCoro::Task<> {
        pauses << QString::number(duration.count());
        // Destroys the button in the middle of its own run. Nothing captured is used after this
        // point.
        if (duration == Controller::kAfterSuccessCallPause)
            button.reset();
        co_return;
    });

    await(button->run());

    EXPECT_EQ(button, nullptr);
    // No 150 follows: the run stops after the wait in which the button went.
    EXPECT_EQ(pauses, (QStringList{QStringLiteral("750"), QStringLiteral("250")}));
}

} // namespace
