/*
 * Checks how the push notification settings load, log out and remove a subscription, by comparing
 * the object's getters, the preference store and the requests a fake service recorded. Tests seed
 * keys straight into the store after the fixture has built its settings object, which works
 * because the values are read when a call runs and not at construction. Removal sends a DELETE and
 * logs out locally only when the service accepts it, so a failed answer leaves the stored state
 * alone.
 */
#include "notifications/push_notification_settings.h"
#include "preferences_store.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"

#include <QJsonObject>
#include <QUuid>

namespace {

// The last segment matches the reg-1 that tests store, so a request lands here only if the stored
// id reached the path.
const QString kRemovalPath = QStringLiteral("/api/notification-subscriptions/reg-1");

void store(const QString &key, const QVariant &value)
{
    PreferencesStore::open()->setValue(key, value);
}

// A false read through toBool() may be a stored false or an invalid QVariant, so tests that care
// about the difference also ask contains().
QVariant stored(const QString &key)
{
    return PreferencesStore::open()->value(key);
}

} // namespace

class PushNotificationSettingsTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        // The store outlives a single settings object, so it is cleared before each test;
        // otherwise an installation id left by one test would show up in the next.
        FakeServiceTest::SetUp();
        clearPreferences();
    }

    PushNotificationSettings settings{NotificationSubscriptionClient(makeLogger(QStringLiteral("NotificationSubscriptionClient")))};
};

TEST_F(PushNotificationSettingsTest, FirstLoadStoresDefaultsAndLaterLoadsKeepTheInstallationId)
{
    EXPECT_FALSE(settings.installationId().has_value());
    await(settings.load());

    EXPECT_FALSE(settings.isRegistered());
    EXPECT_FALSE(settings.isUserLoggedIn());
    EXPECT_FALSE(settings.registrationId().has_value());
    ASSERT_TRUE(settings.installationId().has_value());
    // QUuid::Time is version 1. Malformed text parses to a null UUID whose version is unknown, so
    // this also checks the format.
    EXPECT_EQ(QUuid::fromString(*settings.installationId()).version(), QUuid::Time);
    EXPECT_EQ(stored(PushNotificationSettings::kIsRegisteredKey).toBool(), false);
    EXPECT_TRUE(PreferencesStore::open()->contains(PushNotificationSettings::kIsRegisteredKey));
    EXPECT_TRUE(PreferencesStore::open()->contains(PushNotificationSettings::kIsUserLoggedInKey));
    EXPECT_EQ(stored(PushNotificationSettings::kInstallationIdKey).toString(), *settings.installationId());

    // The second object shares only the store with the first, so an equal id must have been read
    // back; an id generated on each load would differ.
    PushNotificationSettings again{NotificationSubscriptionClient(makeLogger(QStringLiteral("test")))};
    await(again.load());
    EXPECT_EQ(again.installationId(), settings.installationId());
}

TEST_F(PushNotificationSettingsTest, LogOutDropsRegistrationAndFlagsButKeepsTheInstallationId)
{
    store(PushNotificationSettings::kInstallationIdKey, QStringLiteral("installation-1"));
    store(PushNotificationSettings::kRegistrationIdKey, QStringLiteral("reg-1"));
    store(PushNotificationSettings::kIsRegisteredKey, true);
    store(PushNotificationSettings::kIsUserLoggedInKey, true);

    // No load() comes first: logOut() has to work from the stored values alone, and the
    // installation id must still be readable afterwards.
    await(settings.logOut());

    EXPECT_FALSE(settings.registrationId().has_value());
    EXPECT_FALSE(PreferencesStore::open()->contains(PushNotificationSettings::kRegistrationIdKey));
    EXPECT_FALSE(settings.isRegistered());
    EXPECT_FALSE(settings.isUserLoggedIn());
    EXPECT_EQ(stored(PushNotificationSettings::kIsRegisteredKey).toBool(), false);
    EXPECT_EQ(stored(PushNotificationSettings::kIsUserLoggedInKey).toBool(), false);
    EXPECT_EQ(settings.installationId(), QStringLiteral("installation-1"));
}

TEST_F(PushNotificationSettingsTest, WithoutARegistrationIdNoRequestIsSent)
{
    // The store is empty here, so there is no id to build a path from and the call must return
    // before it reaches the network.
    await(settings.removeSubscription(QStringLiteral("token")));
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PushNotificationSettingsTest, RemovalSendsExactlyItsOwnHeadersAndThenLogsOut)
{
    store(PushNotificationSettings::kRegistrationIdKey, QStringLiteral("reg-1"));
    store(PushNotificationSettings::kIsUserLoggedInKey, true);
    service.onJson(QStringLiteral("DELETE"), kRemovalPath, QJsonObject{});
    LogCapture capture;

    await(settings.removeSubscription(kToken));

    const auto requests = service.requestsTo(QStringLiteral("DELETE"), kRemovalPath);
    ASSERT_EQ(requests.size(), 1u);
    const FakeService::Request &request = requests.front();
    EXPECT_EQ(request.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(request.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
    EXPECT_EQ(request.header(QStringLiteral("x-functions-key")), kFunctionsKey);
    // A change that starts adding client name or version headers to this request fails here.
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-client-name")));
    EXPECT_FALSE(request.hasHeader(QStringLiteral("x-client-version")));

    EXPECT_TRUE(capture.contains(QStringLiteral("Info: remove notification subscription succeeded")));
    // The log may tell the outcome, but the bearer token must not appear in it.
    EXPECT_FALSE(capture.contains(QStringLiteral("DELETE: ")));
    EXPECT_FALSE(capture.contains(kToken));
    EXPECT_FALSE(PreferencesStore::open()->contains(PushNotificationSettings::kRegistrationIdKey));
    EXPECT_EQ(stored(PushNotificationSettings::kIsUserLoggedInKey).toBool(), false);
}

TEST_F(PushNotificationSettingsTest, AFailedRemovalLeavesTheSettingsAsTheyWere)
{
    store(PushNotificationSettings::kRegistrationIdKey, QStringLiteral("reg-1"));
    store(PushNotificationSettings::kIsUserLoggedInKey, true);
    // One settings object goes through both statuses. That works only because a failure keeps the
    // id: after the 401, the 500 round still finds reg-1 and sends again.
    for (const int status : {401, 500}) {
        SCOPED_TRACE(status);
        service.onJson(QStringLiteral("DELETE"), kRemovalPath, QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("gone wrong")}}, status);
        LogCapture capture;

        await(settings.removeSubscription(kToken));

        EXPECT_TRUE(capture.contains(QStringLiteral("Error: remove notification subscription failed with status code %1\r\n"
                                                     "Response body:\r\n{\"errorMessage\":\"gone wrong\"}")
                                         .arg(status)));
        EXPECT_EQ(stored(PushNotificationSettings::kRegistrationIdKey).toString(), QStringLiteral("reg-1"));
        EXPECT_EQ(stored(PushNotificationSettings::kIsUserLoggedInKey).toBool(), true);
    }

    // Neither a dropped service nor an answer that is not JSON stops the sign-out that follows.
    FakeService::Fault html;
    html.status = 502;
    html.nonJsonBody = true;
    service.fault(QStringLiteral("DELETE"), kRemovalPath, html);
    EXPECT_NO_THROW(await(settings.removeSubscription(kToken)));
    // Idle connections are dropped first, so the next request has to connect anew and meets the
    // stopped service instead of reusing an open socket.
    HttpTransport::closeIdleConnections();
    service.stop();
    EXPECT_NO_THROW(await(settings.removeSubscription(kToken)));
    EXPECT_EQ(stored(PushNotificationSettings::kRegistrationIdKey).toString(), QStringLiteral("reg-1"));
}

TEST_F(PushNotificationSettingsTest, TheRegistrationIdStaysOneSegmentOfThePath)
{
    // Pasted unescaped into a URL, this id would climb out of its path through the ../ parts and
    // turn x=1 into a query.
    store(PushNotificationSettings::kRegistrationIdKey, QStringLiteral("../../identity/login?x=1"));
    await(settings.removeSubscription(kToken));

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    // No answer is set up for this path; only what arrived matters. The whole id shows up in the
    // path and the query stays empty, so the question mark did not split the address.
    EXPECT_EQ(requests.front().path, QStringLiteral("/api/notification-subscriptions/../../identity/login?x=1"));
    EXPECT_TRUE(requests.front().query.isEmpty());
}
