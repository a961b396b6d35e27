#pragma once

#include "configuration/time_limit.h"

#include <QCoreApplication>
#include <QObject>

#include <chrono>

// A clock that moves only when the test says so; its delays end once it has moved far enough.
class ManualClock : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] Delay delay()
    {
        return [this](std::chrono::milliseconds duration) -> QCoro::Task<> {
            const auto deadline = m_now + duration;
            while (m_now < deadline)
                co_await qCoro(this, &ManualClock::moved);
        };
    }

    void advance(std::chrono::milliseconds step)
    {
        m_now += step;
        emit moved();
        // Awaiters of a signal resume through the event loop, and each resumption may post the next.
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
    }

signals:
    void moved();

private:
    std::chrono::milliseconds m_now{0};
};
