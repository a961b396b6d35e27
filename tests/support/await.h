#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <string>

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

// Runs a task that should fail and answers its error text, or none when it succeeded.
template<typename T>
std::optional<std::string> awaitFailure(QCoro::Task<T> &&task)
{
    try {
        await(std::move(task));
    } catch (const std::exception &error) {
        return std::string(error.what());
    }
    return std::nullopt;
}
