/*
 * Asks twice for the device id and checks that the first call creates a non-blank one, stores it
 * under the key below, and the second returns it.
 */
#include "controls/device_helper.h"
#include "preferences_store.h"
#include "support/await.h"

#include <gtest/gtest.h>

namespace {
const QString key = QStringLiteral("PushNotificationSettingsInstallationId");
}

TEST(DeviceHelper, MakesOneInstallationIdAndKeepsIt)
{
    // An id left by an earlier run would hide a failure to create one.
    PreferencesStore::open()->remove(key);

    const QString first = await(DeviceHelper::getDeviceId());
    const QString second = await(DeviceHelper::getDeviceId());

    EXPECT_FALSE(first.trimmed().isEmpty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(PreferencesStore::open()->value(key).toString(), first);
}
