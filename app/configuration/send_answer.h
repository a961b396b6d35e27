#pragma once

#include "api_result.h"
#include "configuration/time_limit.h"
#include "configuration/unauthorized_handler.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

// What became of a record sent to the service, one meaning for every kind of record.
enum class SendOutcome {
    // The service holds it.
    Taken,
    // The service would not take it and said why: nothing of it was made.
    Refused,
    // No one knows: the answer was cut, late, a 5xx or unreadable, or the request never left the
    // till. The record counts as made and goes again under the same local id.
    Unknown,
};

template<typename T>
struct SendAnswer
{
    SendOutcome outcome = SendOutcome::Unknown;
    std::optional<T> data;
    // Refused: the service's own words.
    QString reason;
    // Unknown: false only when the request cannot have reached the service.
    bool mayBeHeld = true;
    // Unknown: the service signed the cashier out (a 401), which the sign-in page says.
    bool signedOut = false;

    [[nodiscard]] bool isTaken() const { return outcome == SendOutcome::Taken; }
    [[nodiscard]] bool isRefused() const { return outcome == SendOutcome::Refused; }
    [[nodiscard]] bool isUnknown() const { return outcome == SendOutcome::Unknown; }
};

// An unknown answer: true when the record may have reached the service, which the screen then says
// itself. Otherwise the connection was never made, which the no-connection pop-up says, or the
// cashier was signed out, which the sign-in page says.
template<typename T>
[[nodiscard]] bool mayHaveReachedService(const SendAnswer<T> &answer, const UnauthorizedHandler &policy)
{
    if (answer.mayBeHeld)
        return true;
    if (!answer.signedOut)
        policy.showNoInternetConnectionPopup();
    return false;
}

// A 4xx with the service's reason; a 401, 408 or 429 says nothing about the record.
[[nodiscard]] bool isRefusal(int statusCode, const std::optional<ErrorMessage> &error);

// The answer of a service reply that arrived.
template<typename T>
[[nodiscard]] SendAnswer<T> answerOf(ApiResult<T> result)
{
    SendAnswer<T> answer;
    if (result.isSuccess) {
        answer.outcome = SendOutcome::Taken;
        answer.data = std::move(result.data);
    } else if (isRefusal(result.statusCode, result.error)) {
        answer.outcome = SendOutcome::Refused;
        answer.reason = *result.error->message;
    }
    return answer;
}

// The answer of a request that failed before a reply was read; a 401 signs the cashier out.
[[nodiscard]] SendAnswer<std::monostate> failedSend(std::exception_ptr failure, const UnauthorizedHandler &policy);

// Sends a record the service holds once per local id. Nothing is shown here: the screen that asked,
// if it is still there, says what the answer means. With `timed`, a reply later than
// `UnauthorizedHandler::timedCallLimit` counts as lost.
template<typename T>
QCoro::Task<SendAnswer<T>> sendRecord(QCoro::Task<ApiResult<T>> action, UnauthorizedHandler policy, bool timed,
                                      Delay delay = realDelay())
{
    std::exception_ptr failure;
    try {
        if (!timed)
            co_return answerOf(co_await std::move(action));
        std::optional<ApiResult<T>> result = co_await withTimeLimit(std::move(action), UnauthorizedHandler::timedCallLimit, std::move(delay));
        if (result)
            co_return answerOf(std::move(*result));
    } catch (...) {
        failure = std::current_exception();
    }
    SendAnswer<T> unknown;
    if (failure) {
        const SendAnswer<std::monostate> failed = failedSend(failure, policy);
        unknown.mayBeHeld = failed.mayBeHeld;
        unknown.signedOut = failed.signedOut;
    }
    co_return unknown;
}
