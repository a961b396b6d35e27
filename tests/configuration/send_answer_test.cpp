/*
 * Checks how the outcome of sending a record is sorted into taken, refused or unknown, and when
 * the service may hold a record whose answer never came. Small coroutines play the send: one
 * answers with a status, one throws, one waits until released. Each is passed to sendRecord with a
 * policy whose presenter records what would be shown, so the tests can also check that nothing is.
 * Timed sends run on a manual clock and need no real waiting.
 */
#include "call_failures.h"
#include "configuration/send_answer.h"
#include "unauthorized_exception.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The throw happens inside the coroutine, so the task keeps the exception and sendRecord meets it
// on awaiting, as with a real request. The callable is taken by value so that it lives in the
// coroutine's frame.
QCoro::Task<ApiResult<int>> recordSendFailing(std::function<void()> raise)
{
    raise();
    co_return ApiResult<int>{};
}

// Only 200 carries a value, always 7; any other status becomes a failure with the given reason,
// which may be absent.
QCoro::Task<ApiResult<int>> recordSendAnswered(int status, std::optional<QString> reason)
{
    ApiResult<int> result = status == 200 ? ApiResult<int>::success(7) : ApiResult<int>::failure(std::move(reason));
    result.statusCode = status;
    co_return result;
}

const char *outcomeName(SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Taken:
        return "taken";
    case SendOutcome::Refused:
        return "refused";
    case SendOutcome::Unknown:
        return "unknown";
    }
    return "?";
}

} // namespace

// Only a 4xx that gives the service's reason says the record was not made; anything else that is
// not a success leaves it unknown, to be sent again under the same local id.
TEST(SendAnswer, OnlyAFourHundredWithAReasonIsARefusal)
{
    struct Case
    {
        int status;
        std::optional<QString> reason;
        SendOutcome outcome;
    };
    // 408 and 429 stay Unknown although they are 4xx answers with a reason, and a reason of two
    // blanks counts as none.
    const Case cases[] = {
        {200, std::nullopt, SendOutcome::Taken},
        {400, QStringLiteral("Item X was sold 2 times on invoice Y"), SendOutcome::Refused},
        {404, QStringLiteral("No such invoice"), SendOutcome::Refused},
        {422, QStringLiteral("The discount is above the maximum"), SendOutcome::Refused},
        {400, std::nullopt, SendOutcome::Unknown},
        {400, QStringLiteral("  "), SendOutcome::Unknown},
        {408, QStringLiteral("Request timeout"), SendOutcome::Unknown},
        {429, QStringLiteral("Too many requests"), SendOutcome::Unknown},
        {500, QStringLiteral("Internal server error"), SendOutcome::Unknown},
        {503, QStringLiteral("Unavailable"), SendOutcome::Unknown},
    };
    FakePolicyPresenter presenter;
    const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; });
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.reason.value_or(QStringLiteral("(no reason)")).toStdString());
        const SendAnswer<int> answer = await(sendRecord(recordSendAnswered(c.status, c.reason), policy, false));
        EXPECT_STREQ(outcomeName(answer.outcome), outcomeName(c.outcome));
        // The service's text is passed on only for a refusal: the 500 case has a reason, yet
        // answer.reason stays empty. Each Refused case has a reason, so the dereference holds.
        EXPECT_EQ(answer.reason, c.outcome == SendOutcome::Refused ? *c.reason : QString());
        EXPECT_EQ(answer.data, c.outcome == SendOutcome::Taken ? std::optional<int>(7) : std::nullopt);
    }
    EXPECT_TRUE(presenter.showedNothing()) << "the screen that asked says what an answer means";
}

// A request that failed before its answer was read leaves the record unknown: it may be held unless
// it cannot have left the till. Nothing is shown here; a 401 signs the cashier out.
TEST(SendAnswer, AFailedRequestIsUnknownAndSaysWhetherTheServiceMayHoldIt)
{
    struct Case
    {
        const char *failure;
        std::function<void()> raise;
        bool mayBeHeld;
        bool signsOut;
    };
    // A refused connection or an unknown host means the request never reached the service, so
    // mayBeHeld is false. A connection error carrying NoError still counts as possibly held, as do
    // answers that arrived but could not be read.
    const Case cases[] = {
        {"dropped mid-answer", [] { throw ConnectionException(QNetworkReply::RemoteHostClosedError, QStringLiteral("closed")); }, true, false},
        {"answer cut short", [] { throw ConnectionException(QNetworkReply::NoError, QStringLiteral("No HTTP answer")); }, true, false},
        {"transfer time-out", [] { throw TimeoutException(QStringLiteral("Operation canceled")); }, true, false},
        {"unreadable answer", [] { throw TypeException(QStringLiteral("qty: expected a number")); }, true, false},
        {"a page instead of JSON", [] { throw FormatException(QStringLiteral("<html>502</html>")); }, true, false},
        {"connection refused", [] { throw ConnectionException(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused")); }, false, false},
        {"host not found", [] { throw ConnectionException(QNetworkReply::HostNotFoundError, QStringLiteral("not found")); }, false, false},
        {"401", [] { throw UnauthorizedException(); }, false, true},
    };
    for (const bool timed : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.failure) + (timed ? ", timed" : ", untimed"));
            // Made anew for each case, so the routes and sign-outs counted below belong to that
            // case alone. The clock is never advanced, so in the timed runs the failure decides
            // and not the limit.
            FakePolicyPresenter presenter;
            ManualClock clock;
            int signOuts = 0;
            const UnauthorizedHandler policy(presenter, [&]() -> QCoro::Task<> { ++signOuts; co_return; }, clock.delay());
            const SendAnswer<int> answer = await(sendRecord(recordSendFailing(c.raise), policy, timed, clock.delay()));
            EXPECT_TRUE(answer.isUnknown());
            EXPECT_EQ(answer.mayBeHeld, c.mayBeHeld);
            EXPECT_EQ(answer.signedOut, c.signsOut);
            EXPECT_EQ(signOuts, c.signsOut ? 1 : 0);
            EXPECT_EQ(presenter.routes, c.signsOut ? QStringList{QStringLiteral("/logout")} : QStringList{});
            EXPECT_TRUE(presenter.showedNothing());
        }
    }
}

TEST(SendAnswer, ATimedSendPastTenSecondsIsUnknownAndMayBeHeld)
{
    FakePolicyPresenter presenter;
    ManualClock clock;
    const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; }, clock.delay());
    bool released = false;
    auto slow = [&]() -> QCoro::Task<ApiResult<int>> {
        // Wakes at each move of the clock and looks at the flag again, so advancing the time does
        // not by itself end the send.
        while (!released)
            co_await qCoro(&clock, &ManualClock::moved);
        co_return ApiResult<int>::success(1);
    };
    auto slowAction = slow();
    std::optional<SendAnswer<int>> answer;
    const auto wait = [&]() -> QCoro::Task<> { answer = co_await sendRecord(std::move(slowAction), policy, true, clock.delay()); };
    // Starts the send before the clock moves, so the limit is counted from zero.
    auto waiter = wait();
    // 9 s leaves the send open and 1 s more makes exactly 10 s, which already counts as reached.
    clock.advance(9s);
    EXPECT_FALSE(answer.has_value());
    clock.advance(1s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isUnknown());
    EXPECT_TRUE(answer->mayBeHeld);
    EXPECT_TRUE(presenter.showedNothing());
    // The flag alone wakes nothing; the clock has to move once more for the abandoned send to see
    // it and finish before the locals it refers to are destroyed.
    released = true;
    clock.advance(1s);
}
