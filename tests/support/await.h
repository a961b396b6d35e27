#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

namespace detail {

// QCoro's waitFor never returns when the task throws: catch inside, rethrow outside.
template<typename T>
QCoro::Task<std::optional<T>> caught(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> caught(QCoro::Task<> task, std::exception_ptr &failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return true;
}

} // namespace detail

// Runs a task on the test's event loop until it finishes and answers its value or rethrows its failure.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    std::exception_ptr failure;
    std::optional<T> result = QCoro::waitFor(detail::caught(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void await(QCoro::Task<> &&task)
{
    std::exception_ptr failure;
    QCoro::waitFor(detail::caught(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
}
