#pragma once

// A push message of a given kind, as it travels on the event bus.
template<typename Notification>
struct NotificationEvent
{
    Notification notification;
};

// The signed-in user's roles have changed on the service.
struct RolesNotification
{
};
