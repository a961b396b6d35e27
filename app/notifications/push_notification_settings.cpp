/*
 * Keeps the push settings in memory in step with the preferences store. load() fills the fields
 * and writes missing defaults back, and logOut() clears the sign-in part and loads again.
 * removeSubscription() asks the service first and calls logOut() on success, so the registration
 * id stays available after a failure.
 */
#include "push_notification_settings.h"

#include "preferences_store.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace {

// A time-based (version 1) UUID. The node is random with the multicast bit set, as RFC 4122 allows
// where no hardware address should be disclosed.
QUuid timeBasedUuid()
{
    // 100-nanosecond intervals between the Gregorian reform (1582-10-15) and the Unix epoch.
    constexpr quint64 kGregorianOffset = 0x01B21DD213814000ULL;
    // One millisecond is 10,000 intervals of 100 ns. The random 0 to 9,999 fills the part the
    // clock cannot give, so the value stays within the same millisecond.
    const quint64 timestamp = kGregorianOffset + quint64(QDateTime::currentMSecsSinceEpoch()) * 10'000
                              + QRandomGenerator::global()->bounded(10'000);
    // The mask keeps 14 random bits and 0x8000 sets the top two bits to 10, the RFC variant:
    // 0x1234 becomes 0x9234.
    const quint16 clockSequence = quint16(QRandomGenerator::global()->generate() & 0x3FFF) | 0x8000;
    quint8 node[6];
    for (quint8 &byte : node)
        byte = quint8(QRandomGenerator::global()->bounded(256));
    node[0] |= 0x01;
    // The timestamp is split with its low part first, and the version digit 1 replaces its top
    // four bits. 0x01B21DD213814000 gives 13814000-1dd2-11b2.
    return QUuid(uint(timestamp & 0xFFFFFFFF), ushort((timestamp >> 32) & 0xFFFF),
                 ushort(((timestamp >> 48) & 0x0FFF) | 0x1000), uchar(clockSequence >> 8), uchar(clockSequence & 0xFF),
                 node[0], node[1], node[2], node[3], node[4], node[5]);
}

// Tells a missing key from a stored empty text: the first gives no value, the second an empty
// string.
std::optional<QString> storedText(const QSettings &settings, const QString &key)
{
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key).toString();
}

} // namespace

PushNotificationSettings::PushNotificationSettings()
    : m_client(makeLogger(QStringLiteral("NotificationSubscriptionClient")))
{
}

PushNotificationSettings &PushNotificationSettings::instance()
{
    static PushNotificationSettings settings;
    return settings;
}

QCoro::Task<> PushNotificationSettings::load()
{
    const auto settings = PreferencesStore::open();
    // The push token is part of the stored set but nothing here uses it.
    m_registrationId = storedText(*settings, kRegistrationIdKey);

    m_isRegistered = settings->value(kIsRegisteredKey, false).toBool();
    if (!settings->contains(kIsRegisteredKey))
        settings->setValue(kIsRegisteredKey, false);

    m_installationId = storedText(*settings, kInstallationIdKey);
    // The id is made once and stored, so later loads give the same one. logOut() leaves its key
    // alone, so it outlives a sign-out.
    if (!m_installationId) {
        m_installationId = timeBasedUuid().toString(QUuid::WithoutBraces);
        settings->setValue(kInstallationIdKey, *m_installationId);
    }

    m_isUserLoggedIn = settings->value(kIsUserLoggedInKey, false).toBool();
    if (!settings->contains(kIsUserLoggedInKey))
        settings->setValue(kIsUserLoggedInKey, false);
    co_return;
}

// After the three keys are removed, load() finds no registration id and writes both flags back as
// false, so fields and store agree again.
QCoro::Task<> PushNotificationSettings::logOut()
{
    {
        const auto settings = PreferencesStore::open();
        settings->remove(kRegistrationIdKey);
        settings->remove(kIsUserLoggedInKey);
        settings->remove(kIsRegisteredKey);
    }
    co_await load();
}

QCoro::Task<> PushNotificationSettings::removeSubscription(QString token)
{
    std::optional<QString> registrationId = m_registrationId;
    // Falls back to the store when the field is empty, for instance when load() has not run yet.
    if (!registrationId)
        registrationId = storedText(*PreferencesStore::open(), kRegistrationIdKey);
    // A stored empty text counts as no id too, as storedText() passes it on as a value.
    if (!registrationId || registrationId->isEmpty())
        co_return;
    try {
        const auto result = co_await m_client.removeSubscription(*registrationId, token);
        // An unsuccessful answer needs no log here, because the client has already written one.
        if (result.isSuccess)
            co_await logOut();
    } catch (const std::exception &error) {
        makeLogger(QStringLiteral("PushNotificationSettings"))
            .error(QStringLiteral("remove notification subscription failed: ") + QString::fromUtf8(error.what()));
    }
}
