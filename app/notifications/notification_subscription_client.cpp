/*
 * Sends the DELETE for a push subscription and turns the HTTP answer into an ApiResult, logging
 * either way. PushNotificationSettings calls it and forgets its local registration on success.
 */
#include "notification_subscription_client.h"

#include "configuration/service_configuration.h"
#include "create_subscription_output_model.h"
#include "http_transport.h"
#include "secret_masking.h"

// Both texts are taken by value, so the coroutine owns them while it is suspended. An id such as
// "a/b" becomes "a%2Fb" and stays one path segment.
QCoro::Task<ApiResult<std::monostate>> NotificationSubscriptionClient::removeSubscription(QString registrationId, QString token)
{
    // The id goes into the path: encode it so it names one subscription and nothing else.
    const QUrl url(ServiceConfiguration::ApiUrl() + QStringLiteral("/api/notification-subscriptions/")
                       + QString::fromLatin1(QUrl::toPercentEncoding(registrationId)),
                   QUrl::StrictMode);
    const HttpTransport::Headers headers{
        {"Content-Type", "application/json"},
        {"Authorization", "Bearer " + token.toUtf8()},
        {"x-functions-key", ServiceConfiguration::FuncKey().toUtf8()},
    };
    const HttpResponse response = co_await HttpTransport::send("DELETE", url, headers);
    // Success means exactly 200; another status, 204 included, takes the failure path below.
    if (response.statusCode == 200) {
        m_logger.info(QStringLiteral("remove notification subscription succeeded"));
        co_return ApiResult<std::monostate>::success();
    }
    m_logger.error(QStringLiteral("remove notification subscription failed with status code %1\r\nResponse body:\r\n%2")
                       .arg(response.statusCode)
                       .arg(SecretMasking::mask(response.body)));
    // The log gets the masked body, while the error envelope is parsed from the raw bytes.
    co_return ApiResult<std::monostate>::failure(
        CreateSubscriptionResponse::fromBody(response.bodyBytes, CreateSubscriptionOutputModel::fromJson));
}
