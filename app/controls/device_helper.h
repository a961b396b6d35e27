#pragma once

#include <QCoroTask>
#include <QString>

// The identifier of this installation, sent with sign-ins, shifts and sales.
namespace DeviceHelper {

// The installation id kept with the push settings ("PushNotificationSettingsInstallationId"),
// made and stored on first use. Offline sale ids are built from it, so two tills never share it.
QCoro::Task<QString> getDeviceId();

} // namespace DeviceHelper
