#pragma once

#include "fake_service.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// The service closes the shift at once but holds its answer while the test holds it.
class HeldClosing
{
public:
    void install(FakeService &service)
    {
        const QString path = QStringLiteral("/api/pos/shifts/*");
        const FakeService::Handler closing = service.handler(QStringLiteral("POST"), path);
        service.handle(QStringLiteral("POST"), path, [this, closing](const FakeService::Request &request) {
            FakeService::Response response = closing(request);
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
