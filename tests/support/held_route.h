#pragma once

#include "fake_service.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Keeps the requests of one route of the fake service waiting at the service until the test lets
// them go, as a slow service would: the route's own answer follows. Requests the test does not
// pick go through at once.
class HeldRoute
{
public:
    using Pick = std::function<bool(const FakeService::Request &)>;

    HeldRoute(FakeService &service, const QString &method, const QString &path, Pick pick) : m_state(std::make_shared<State>())
    {
        service.handle(method, path, [state = m_state, answer = service.handler(method, path), pick](const FakeService::Request &request) {
            if (pick(request)) {
                std::unique_lock lock(state->mutex);
                ++state->held;
                state->changed.wait(lock, [&state] { return !state->holding; });
            }
            return answer(request);
        });
    }
    ~HeldRoute() { release(); }
    HeldRoute(const HeldRoute &) = delete;
    HeldRoute &operator=(const HeldRoute &) = delete;

    // Answers the requests held, and every later one at once.
    void release()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->holding = false;
        m_state->changed.notify_all();
    }

    // How many picked requests reached the route.
    [[nodiscard]] int held() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->held;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = true;
        int held = 0;
    };
    // Shared with the route, which the service may call after this has gone.
    std::shared_ptr<State> m_state;
};
