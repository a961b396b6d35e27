#include "device_helper.h"

#include "notifications/push_notification_settings.h"

namespace DeviceHelper {

QCoro::Task<QString> getDeviceId()
{
    PushNotificationSettings &settings = PushNotificationSettings::instance();
    // Loading makes and stores the installation id when this installation has none yet.
    if (!settings.installationId())
        co_await settings.load();
    co_return settings.installationId().value_or(QString());
}

} // namespace DeviceHelper
