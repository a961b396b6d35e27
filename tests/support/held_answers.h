#pragma once

#include "fake_service.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// The service does at once what a request asks but holds its answer while the test holds it: by
// default the closes of shifts.
class HeldAnswers
{
public:
    void install(FakeService &service, const QString &method = QStringLiteral("POST"), const QString &path = QStringLiteral("/api/pos/shifts/*"))
    {
        const FakeService::Handler answering = service.handler(method, path);
        service.handle(method, path, [this, answering](const FakeService::Request &request) {
            FakeService::Response response = answering(request);
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            // Bounded, so that a test that failed while holding still stops the service.
            m_released.wait_for(lock, std::chrono::seconds(120), [this] { return !m_held; });
            --m_waiting;
            return response;
        });
    }

    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }

    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }

    [[nodiscard]] bool isHoldingAnAnswer() const
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    int m_waiting = 0;
};
