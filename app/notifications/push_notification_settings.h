#pragma once

#include "notification_subscription_client.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The installation's push settings in the preferences store, and the removal of its subscription
// at sign-out.
class PushNotificationSettings
{
public:
    static inline const QString kPushTokenKey = QStringLiteral("PushNotificationSettingsPushToken");
    static inline const QString kIsRegisteredKey = QStringLiteral("PushNotificationSettingsIsRegistered");
    static inline const QString kInstallationIdKey = QStringLiteral("PushNotificationSettingsInstallationId");
    static inline const QString kIsUserLoggedInKey = QStringLiteral("isUserLoggedIn");
    static inline const QString kRegistrationIdKey = QStringLiteral("PushNotificationSettingsRegistrationId");

    PushNotificationSettings();
    explicit PushNotificationSettings(NotificationSubscriptionClient client) : m_client(std::move(client)) {}

    [[nodiscard]] static PushNotificationSettings &instance();

    [[nodiscard]] QCoro::Task<> load();
    // Asks the service to drop this installation's subscription and forgets it locally when that
    // worked. Without a registration id there is nothing to remove and no request is sent; a failure
    // is logged and leaves the settings as they were, so the sign-out can go on.
    [[nodiscard]] QCoro::Task<> removeSubscription(QString token);
    [[nodiscard]] QCoro::Task<> logOut();

    [[nodiscard]] bool isRegistered() const { return m_isRegistered; }
    [[nodiscard]] std::optional<QString> installationId() const { return m_installationId; }
    [[nodiscard]] bool isUserLoggedIn() const { return m_isUserLoggedIn; }
    [[nodiscard]] std::optional<QString> registrationId() const { return m_registrationId; }

private:
    NotificationSubscriptionClient m_client;
    bool m_isRegistered = false;
    std::optional<QString> m_installationId;
    bool m_isUserLoggedIn = false;
    std::optional<QString> m_registrationId;
};
