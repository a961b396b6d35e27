#pragma once

#include "api_result.h"
#include "configuration/time_limit.h"
#include "logger_with_tag.h"

#include <QCoroTask>
#include <QPointer>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class PolicyPresenter;

// The error policy of service calls, held by screen controllers: a call that succeeds yields its
// value untouched; a failure signs the user out, shows the no-connection pop-up, shows the error
// dialog or is logged, and yields nothing. A call may end after its screen and the presenter have
// gone: what would have been shown is then logged, and a 401 still signs the user out.
class UnauthorizedHandler
{
public:
    using LogOut = std::function<QCoro::Task<>()>;

    static constexpr std::chrono::seconds timedCallLimit{10};

    UnauthorizedHandler(PolicyPresenter &presenter, LogOut logOut, Delay delay = realDelay());

    template<typename T>
    QCoro::Task<std::optional<T>> call(QCoro::Task<T> action, bool showPopup = true) const
    {
        // The policy is copied into the frame: its owner may be gone when the action ends.
        const UnauthorizedHandler policy = *this;
        std::exception_ptr failure;
        try {
            co_return co_await std::move(action);
        } catch (...) {
            failure = std::current_exception();
        }
        policy.handleFailure(failure, showPopup);
        co_return std::nullopt;
    }

    // As `call`, but the action is given at most ten seconds; it is not cancelled, its late result is dropped.
    template<typename T>
    QCoro::Task<std::optional<T>> timedCall(QCoro::Task<T> action) const
    {
        const UnauthorizedHandler policy = *this;
        std::exception_ptr failure;
        try {
            auto result = co_await withTimeLimit(std::move(action), timedCallLimit, policy.m_delay);
            if (result)
                co_return result;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            policy.handleFailure(failure, true);
        else
            policy.showNoInternetConnectionPopup();
        co_return std::nullopt;
    }

    // As `call` with the pop-up allowed; a failure yields a failed result with neither data nor error.
    template<typename T>
    QCoro::Task<ApiResult<T>> callApi(QCoro::Task<ApiResult<T>> action) const
    {
        auto result = co_await call(std::move(action), true);
        co_return result ? std::move(*result) : ApiResult<T>::failed();
    }

    // The account is scheduled for deletion: tells the user, then signs out.
    QCoro::Task<> showAccountDeletedDialog(const QString &willDeleteAt) const;

    // Starts the sign-out and opens "/logout", which completes it.
    void logout() const;
    void showNoInternetConnectionPopup() const;
    void handleFailure(std::exception_ptr failure, bool showPopup) const;

private:
    QPointer<PolicyPresenter> m_presenter;
    LogOut m_logOut;
    Delay m_delay;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("UnauthorizedHandler"));
};
