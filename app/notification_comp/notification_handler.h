#pragma once

#include <QCoroTask>

// The push registration step. This app does not register for push messages on the desktop, so the
// step reports success at once and nothing leaves the machine.
class NotificationHandler
{
public:
    [[nodiscard]] QCoro::Task<bool> registerPushNotification();
};
