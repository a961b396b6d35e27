#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>

// Runs a task on the test's event loop until it finishes and answers its value. An exception the
// task throws is thrown again here (QCoro::waitFor alone would never return).
template<typename T>
T await(QCoro::Task<T> &&task)
{
    std::exception_ptr failure;
    const auto guarded = [](QCoro::Task<T> inner, std::exception_ptr &caught) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
            co_return std::nullopt;
        }
    };
    std::optional<T> value = QCoro::waitFor(guarded(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    return *std::move(value);
}

inline void await(QCoro::Task<> &&task)
{
    std::exception_ptr failure;
    const auto guarded = [](QCoro::Task<> inner, std::exception_ptr &caught) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
        }
    };
    QCoro::waitFor(guarded(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
}
