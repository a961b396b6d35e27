#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QCoroTimer>
#include <QObject>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Waits for the given time; tests pass a clock of their own.
using Delay = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

[[nodiscard]] Delay realDelay();

// Tells the waiter of a time-limited task that the task or its limit came first.
class RaceSignal : public QObject
{
    Q_OBJECT

signals:
    void settled();
};

namespace detail {

template<typename T>
struct Race
{
    RaceSignal signal;
    std::variant<std::monostate, T, std::exception_ptr> outcome;
    bool timedOut = false;

    [[nodiscard]] bool isSettled() const { return timedOut || outcome.index() != 0; }
};

template<typename T>
QCoro::Task<> runRacer(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        T value = co_await std::move(task);
        if (!race->isSettled()) {
            race->outcome = std::move(value);
            emit race->signal.settled();
        }
    } catch (...) {
        if (!race->isSettled()) {
            race->outcome = std::current_exception();
            emit race->signal.settled();
        }
    }
}

template<typename T>
QCoro::Task<> runLimit(Delay delay, std::chrono::milliseconds limit, std::shared_ptr<Race<T>> race)
{
    co_await delay(limit);
    if (!race->isSettled()) {
        race->timedOut = true;
        emit race->signal.settled();
    }
}

} // namespace detail

// The task's value, its failure rethrown, or nothing when the limit came first. The task is not
// cancelled: it runs on and whatever it yields later is dropped.
template<typename T>
QCoro::Task<std::optional<T>> withTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit, Delay delay)
{
    auto race = std::make_shared<detail::Race<T>>();
    detail::runRacer(std::move(task), race);
    detail::runLimit(std::move(delay), limit, race);
    if (!race->isSettled())
        co_await qCoro(&race->signal, &RaceSignal::settled);
    if (race->timedOut)
        co_return std::nullopt;
    if (auto *failure = std::get_if<std::exception_ptr>(&race->outcome))
        std::rethrow_exception(*failure);
    co_return std::move(std::get<T>(race->outcome));
}
