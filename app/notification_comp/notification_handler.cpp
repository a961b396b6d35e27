/*
 * The registration coroutine finishes with true without awaiting anything.
 */
#include "notification_handler.h"

QCoro::Task<bool> NotificationHandler::registerPushNotification()
{
    co_return true;
}
