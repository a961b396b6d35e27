#pragma once

#include "configuration/time_limit.h"
#include "configuration/unauthorized_handler.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// Whether a request that failed may have reached the service first: all but a connection that was
// never made.
[[nodiscard]] bool answerMayBeLost(std::exception_ptr failure);

// A request the service may hold although its answer never came (it keeps such a request once per
// local id), under `policy`: a broken or late answer calls `onLostAnswer`, whose screen keeps saying
// so, never the no-connection pop-up, which stays for a request that cannot have left the till.
// With `timed`, the answer is awaited as long as `UnauthorizedHandler::timedCall` awaits it.
template<typename T>
QCoro::Task<std::optional<T>> sendCall(QCoro::Task<T> action, UnauthorizedHandler policy, std::function<void()> onLostAnswer, bool timed,
                                       Delay delay = realDelay())
{
    std::exception_ptr failure;
    try {
        if (!timed)
            co_return co_await std::move(action);
        auto result = co_await withTimeLimit(std::move(action), UnauthorizedHandler::timedCallLimit, std::move(delay));
        if (result)
            co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !answerMayBeLost(failure))
        policy.handleFailure(failure, true);
    else if (onLostAnswer)
        onLostAnswer();
    co_return std::nullopt;
}
