#pragma once

#include "api_result.h"
#include "logger_with_tag.h"

#include <QCoroTask>

#include <variant>

// Client of the service's push-subscription endpoint.
class NotificationSubscriptionClient
{
public:
    explicit NotificationSubscriptionClient(LoggerWithTag logger) : m_logger(std::move(logger)) {}

    // Sent with its own three headers only, outside the common call layer: a 401 is an ordinary failure.
    [[nodiscard]] QCoro::Task<ApiResult<std::monostate>> removeSubscription(QString registrationId, QString token);

private:
    LoggerWithTag m_logger;
};
