#include "device_helper.h"

#include "preferences_store.h"

#include <QUuid>

namespace DeviceHelper {

namespace {
const QString installationIdKey = QStringLiteral("PushNotificationSettingsInstallationId");
}

QCoro::Task<QString> getDeviceId()
{
    const auto preferences = PreferencesStore::open();
    QString id = preferences->value(installationIdKey).toString();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        preferences->setValue(installationIdKey, id);
        preferences->sync();
    }
    co_return id;
}

} // namespace DeviceHelper
