/*
 * Checks how UnauthorizedHandler turns the failure of a wrapped coroutine into a sign-out, a
 * pop-up, an error dialog or a mere log line, while the caller gets an empty result instead of an
 * exception. Tests hand it a task, await it, then read what a FakePolicyPresenter recorded and how
 * often the sign-out callback ran. ManualClock supplies the handler's delay, so a time limit is
 * reached by advance() and not by real waiting. Tests of late failures start the call first, then
 * destroy the presenter, and only then move the clock.
 */
#include "api_result.h"
#include "app_localizations.h"
#include "call_failures.h"
#include "configuration/unauthorized_handler.h"
#include "json_fields.h"
#include "unauthorized_exception.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

struct Failure
{
    const char *name;
    std::function<void()> raise;
};

// The coroutine starts at once, so raise() runs during this call; its exception is kept in the
// task and comes out where the handler awaits it. The co_return is never reached when raise()
// throws, but it makes this a coroutine and sets the need for a default-constructible T.
template<typename T>
QCoro::Task<T> failingWith(std::function<void()> raise)
{
    raise();
    co_return T{};
}

QCoro::Task<int> answering(int value)
{
    co_return value;
}

class UnauthorizedHandlerTest : public ::testing::Test
{
protected:
    FakePolicyPresenter presenter;
    ManualClock clock;
    int logOuts = 0;
    // Declared last so that the presenter, the clock and the counter are built before the handler
    // that uses them and destroyed after it.
    UnauthorizedHandler handler{presenter,
                                [this]() -> QCoro::Task<> {
                                    ++logOuts;
                                    co_return;
                                },
                                clock.delay()};
};

} // namespace

TEST_F(UnauthorizedHandlerTest, SuccessfulActionYieldsItsValueUntouched)
{
    // Zero shows that a falsy answer is still a value and is not mistaken for the empty optional
    // of a failed call.
    EXPECT_EQ(await(handler.call(answering(0))), 0);
    EXPECT_EQ(await(handler.timedCall(answering(5))), 5);
    EXPECT_TRUE(presenter.showedNothing());
    EXPECT_TRUE(presenter.routes.isEmpty());
}

namespace {

// The failure messages print a wrapper as its number, so 0 is Call and 3 is CallApi.
enum class Wrapper { Call, CallWithoutPopup, TimedCall, CallApi };
// What the user is due for a failure when pop-ups are allowed; CallWithoutPopup turns
// NoInternetPopup into nothing.
enum class Shown { SignOut, NoInternetPopup, ErrorDialog, Nothing };

struct PolicyCase
{
    const char *failure;
    std::function<void()> raise;
    Shown shown;
};

// Lost connections and time-outs share one pop-up. A value of the wrong JSON type brings the error
// dialog, but a body that is not JSON at all brings nothing on screen.
const PolicyCase policyCases[] = {
    {"401", [] { throw UnauthorizedException(); }, Shown::SignOut},
    {"connection refused", [] { throw ConnectionException(QNetworkReply::ConnectionRefusedError, QStringLiteral("Connection refused")); }, Shown::NoInternetPopup},
    {"time-out", [] { throw TimeoutException(QStringLiteral("Operation canceled")); }, Shown::NoInternetPopup},
    {"wrong JSON type", [] { throw TypeException(QStringLiteral("qty: expected a number, got a text")); }, Shown::ErrorDialog},
    {"body not JSON", [] { throw FormatException(QStringLiteral("<html>502</html>")); }, Shown::Nothing},
};

} // namespace

// Runs 4 wrappers by 5 failures, 20 combinations, with a new presenter, clock and counter for
// each, so that every count below belongs to one failure alone.
TEST(UnauthorizedHandlerPolicy, FiveFailureClassesUnderEveryWrapper)
{
    for (const Wrapper wrapper : {Wrapper::Call, Wrapper::CallWithoutPopup, Wrapper::TimedCall, Wrapper::CallApi}) {
        for (const PolicyCase &c : policyCases) {
            const std::string name = std::string(c.failure) + " / wrapper " + std::to_string(int(wrapper));
            FakePolicyPresenter presenter;
            ManualClock clock;
            int logOuts = 0;
            const UnauthorizedHandler handler(presenter, [&]() -> QCoro::Task<> { ++logOuts; co_return; }, clock.delay());

            bool yieldedNothing = false;
            switch (wrapper) {
            case Wrapper::Call:
                yieldedNothing = !await(handler.call(failingWith<int>(c.raise)));
                break;
            case Wrapper::CallWithoutPopup:
                yieldedNothing = !await(handler.call(failingWith<int>(c.raise), false));
                break;
            case Wrapper::TimedCall:
                yieldedNothing = !await(handler.timedCall(failingWith<int>(c.raise)));
                break;
            case Wrapper::CallApi: {
                // callApi puts no optional around its answer, so "nothing" here is an ApiResult
                // that is not a success and carries neither data nor an error.
                const ApiResult<int> result = await(handler.callApi(failingWith<ApiResult<int>>(c.raise)));
                yieldedNothing = !result.isSuccess && !result.data && !result.error;
                break;
            }
            }
            EXPECT_TRUE(yieldedNothing) << name;

            // The false given to call() silences the no-internet pop-up only: sign-outs and error
            // dialogs are still expected under that wrapper.
            const bool popupAllowed = wrapper != Wrapper::CallWithoutPopup;
            EXPECT_EQ(logOuts, c.shown == Shown::SignOut ? 1 : 0) << name;
            EXPECT_EQ(presenter.routes, c.shown == Shown::SignOut ? QStringList{QStringLiteral("/logout")} : QStringList{}) << name;
            EXPECT_EQ(presenter.noInternetPopups.size(), c.shown == Shown::NoInternetPopup && popupAllowed ? 1u : 0u) << name;
            EXPECT_EQ(presenter.errorDialogs.size(), c.shown == Shown::ErrorDialog ? 1u : 0u) << name;
            EXPECT_TRUE(presenter.toasts.isEmpty()) << name;
        }
    }
}

// A call may end after the screen that made it has gone with its presenter (a late answer, a test's
// fixture torn down): what would be shown is only logged, and a 401 still signs the user out.
TEST(UnauthorizedHandlerPolicy, AFailureAfterThePresenterHasGoneReachesNoPresenter)
{
    for (const bool timed : {false, true}) {
        for (const PolicyCase &c : policyCases) {
            SCOPED_TRACE(std::string(c.failure) + (timed ? " / timed call" : " / call"));
            // Held by pointer so that it can be destroyed while the call is still waiting.
            auto presenter = std::make_unique<FakePolicyPresenter>();
            ManualClock clock;
            int logOuts = 0;
            const UnauthorizedHandler handler(*presenter, [&]() -> QCoro::Task<> { ++logOuts; co_return; }, clock.delay());
            // Suspends until the clock moves, which puts the failure after the presenter's end. It
            // reads the clock and the case through references, so this closure has to live until
            // the call is over.
            auto late = [&]() -> QCoro::Task<int> {
                co_await qCoro(&clock, &ManualClock::moved);
                c.raise();
                co_return 0;
            };
            // The outer optional tells whether the call has ended, the inner one is what the
            // handler yielded; a call still hanging is thus told apart from one that ended with
            // nothing.
            std::optional<std::optional<int>> result;
            const auto calling = [&]() -> QCoro::Task<> {
                QCoro::Task<std::optional<int>> wrapped = timed ? handler.timedCall(late()) : handler.call(late());
                result = co_await std::move(wrapped);
            };
            // Runs as far as the wait for the clock and returns. Destroying the presenter before
            // this line would test a call made without a presenter, not one that outlives it.
            auto call = calling();
            presenter.reset();
            const LogCapture log;
            // One second stays below the time limit, so in the timed round too the call ends by
            // the action's own failure.
            clock.advance(1s);

            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, std::nullopt);
            EXPECT_EQ(logOuts, c.shown == Shown::SignOut ? 1 : 0);
            if (c.shown != Shown::SignOut) {
                EXPECT_TRUE(log.contains(QStringLiteral("Error:"))) << "said somewhere";
            }
        }
    }
    // A timed call that gives up after its presenter has gone.
    auto presenter = std::make_unique<FakePolicyPresenter>();
    ManualClock clock;
    const UnauthorizedHandler handler(*presenter, []() -> QCoro::Task<> { co_return; }, clock.delay());
    // Waits for two moves of the clock: the advance to the limit still finds it pending, so the
    // call ends by giving up and not by the value 1.
    auto never = [&]() -> QCoro::Task<int> {
        co_await qCoro(&clock, &ManualClock::moved);
        co_await qCoro(&clock, &ManualClock::moved);
        co_return 1;
    };
    std::optional<std::optional<int>> result;
    const auto calling = [&]() -> QCoro::Task<> {
        QCoro::Task<std::optional<int>> wrapped = handler.timedCall(never());
        result = co_await std::move(wrapped);
    };
    auto call = calling();
    presenter.reset();
    const LogCapture log;
    clock.advance(UnauthorizedHandler::timedCallLimit);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("Error:")));
    // Lets the abandoned action run to its end while the clock and the closures it refers to still
    // exist.
    clock.advance(1s);
}

// A refusal returned as a value is no exception, so the policy stays out of it: the caller gets
// the service's message and decides what to show.
TEST(UnauthorizedHandlerPolicy, FailedApiResultOfTheActionPassesUntouched)
{
    FakePolicyPresenter presenter;
    const UnauthorizedHandler handler(presenter, []() -> QCoro::Task<> { co_return; });
    auto refused = []() -> QCoro::Task<ApiResult<int>> { co_return ApiResult<int>::failure(QStringLiteral("Shift is closed")); };

    const ApiResult<int> result = await(handler.callApi(refused()));

    EXPECT_FALSE(result.isSuccess);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, QStringLiteral("Shift is closed"));
    EXPECT_TRUE(presenter.showedNothing());
}

// An invalid_argument counts as a programming error, whose text goes into the dialog's details;
// the bearer token inside that text must not get there.
TEST(UnauthorizedHandlerPolicy, ErrorDialogDetailsCarryNoSecret)
{
    FakePolicyPresenter presenter;
    const UnauthorizedHandler handler(presenter, []() -> QCoro::Task<> { co_return; });

    await(handler.call(failingWith<int>([] { throw std::invalid_argument("header Authorization: Bearer eyJhbGciOi.secret"); })));

    ASSERT_EQ(presenter.errorDialogs.size(), 1u);
    EXPECT_FALSE(presenter.errorDialogs[0].details.contains(QStringLiteral("eyJhbGciOi"))) << presenter.errorDialogs[0].details.toStdString();
}

TEST_F(UnauthorizedHandlerTest, ProgrammingErrorShowsTheErrorDialogWithDetails)
{
    // The exceptions come from different branches of the hierarchy: out_of_range is a logic_error,
    // while value() on an empty optional throws bad_optional_access, which is not. All must end in
    // the same dialog.
    const Failure failures[] = {
        {"out of range", [] { throw std::out_of_range("index 3 out of range"); }},
        {"missing value", [] { (void)std::optional<int>().value(); }},
        {"invalid state", [] { throw std::logic_error("cart already closed"); }},
        {"JSON text where a number is expected", [] { (void)JsonFields::optionalInt(QJsonObject{{"qty", "three"}}, QStringLiteral("qty")); }},
    };
    for (const Failure &failure : failures) {
        FakePolicyPresenter local;
        const UnauthorizedHandler policy(local, [] () -> QCoro::Task<> { co_return; }, clock.delay());

        EXPECT_EQ(await(policy.call(failingWith<int>(failure.raise))), std::nullopt) << failure.name;

        ASSERT_EQ(local.errorDialogs.size(), 1u) << failure.name;
        EXPECT_EQ(local.errorDialogs[0].title, QStringLiteral("need_technical_support"));
        // A line break means the details hold more than a one-line message.
        EXPECT_TRUE(local.errorDialogs[0].details.contains(QLatin1Char('\n'))) << failure.name;
        EXPECT_TRUE(local.noInternetPopups.empty());
    }
}

// A runtime_error gets no dialog, unlike the logic errors above; its text must be found in the
// log, since nothing else tells of the failure.
TEST_F(UnauthorizedHandlerTest, OtherFailureIsOnlyLogged)
{
    LogCapture log;

    EXPECT_EQ(await(handler.call(failingWith<int>([] { throw std::runtime_error("<html>bad gateway</html>"); }))), std::nullopt);

    EXPECT_TRUE(presenter.showedNothing());
    EXPECT_TRUE(log.contains(QStringLiteral("<html>bad gateway</html>")));
}

TEST_F(UnauthorizedHandlerTest, TimedCallGivesUpAfterTenSecondsWithThePopup)
{
    bool released = false;
    // Loops because each move of the clock wakes it, the one at 9 s included; only the released
    // flag lets it finish.
    auto slow = [&]() -> QCoro::Task<int> {
        while (!released)
            co_await qCoro(&clock, &ManualClock::moved);
        co_return 1;
    };
    auto slowAction = slow();
    std::optional<std::optional<int>> result;
    // Named: a lambda coroutine reads its captures from the closure, which must outlive the wait.
    const auto wait = [&]() -> QCoro::Task<> { result = co_await handler.timedCall(std::move(slowAction)); };
    auto waiter = wait();

    // Nine seconds is just short of the limit, so nothing may have happened yet; the next second
    // makes it ten.
    clock.advance(9s);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(presenter.noInternetPopups.empty());

    clock.advance(1s);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_EQ(presenter.noInternetPopups, std::vector<bool>{false});

    // The abandoned action now finishes with 1, too late to matter: the pop-up count must stay at
    // one.
    released = true;
    clock.advance(1s);
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
}

TEST_F(UnauthorizedHandlerTest, AccountDeletedDialogThenSignsOut)
{
    // The table and the language belong to a shared instance, so they are set here rather than
    // taken from whichever test ran before. The %s must be replaced by the date in the dialog's
    // text.
    AppLocalizations::instance().setTable(QStringLiteral("en"), {{QStringLiteral("account_deletion_on_hint"), QStringLiteral("Deleted on %s.")}});
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));

    await(handler.showAccountDeletedDialog(QStringLiteral("2027-01-01 12:00:00")));

    ASSERT_EQ(presenter.accountDeletedDialogs.size(), 1);
    EXPECT_TRUE(presenter.accountDeletedDialogs[0].contains(QStringLiteral("2027"))) << presenter.accountDeletedDialogs[0].toStdString();
    EXPECT_FALSE(presenter.accountDeletedDialogs[0].contains(QStringLiteral("%s")));
    EXPECT_EQ(logOuts, 1);
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});
}
