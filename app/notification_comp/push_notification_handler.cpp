/*
 * Both coroutines finish without awaiting or touching state, so repeated calls change nothing.
 */
#include "push_notification_handler.h"

PushNotificationHandler &PushNotificationHandler::instance()
{
    static PushNotificationHandler handler;
    return handler;
}

QCoro::Task<> PushNotificationHandler::initialize()
{
    co_return;
}

QCoro::Task<> PushNotificationHandler::cancelAllNotification()
{
    co_return;
}
