#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QObject>
#include <QPromise>

#include <memory>

// Ends when `sender` next emits `signal`, or when `sender` is destroyed first. QCoro's own signal
// awaiter is called once per emission: two emissions before its coroutine runs call it again after
// the coroutine went on, on a freed frame. A single-shot connection wakes the waiter once.
template<typename Sender, typename Signal>
QCoro::Task<> nextEmission(Sender *sender, Signal signal)
{
    auto emitted = std::make_shared<QPromise<void>>();
    emitted->start();
    const QFuture<void> done = emitted->future();
    // Only the connection holds the promise: its end with the sender's ends the wait.
    QObject::connect(sender, signal, sender, [emitted = std::move(emitted)] { emitted->finish(); }, Qt::SingleShotConnection);
    co_await done;
}
