#pragma once

#include <QCoroTask>

// The app's local-notifications service. The desktop app shows no local notifications of its own,
// so there is nothing to set up and nothing to cancel; callers keep one place to ask.
class PushNotificationHandler
{
public:
    [[nodiscard]] static PushNotificationHandler &instance();

    [[nodiscard]] QCoro::Task<> initialize();
    [[nodiscard]] QCoro::Task<> cancelAllNotification();
};
