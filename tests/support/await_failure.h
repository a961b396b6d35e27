#pragma once

#include "support/await.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <string>

namespace detail {

template<typename T>
QCoro::Task<std::optional<std::string>> catchFailure(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        co_return std::string(error.what());
    }
    co_return std::nullopt;
}

} // namespace detail

// Runs a task that should fail and answers its error text, or none when it succeeded.
// (QCoro::waitFor never returns when the awaited task throws, so the failure is caught inside a task.)
template<typename T>
std::optional<std::string> awaitFailure(QCoro::Task<T> &&task)
{
    return await(detail::catchFailure(std::move(task)));
}
