/*
 * Checks what AppStorage writes and how it reads it back, over two places: a credential store for
 * the token and the features, and the preferences file for plain settings. Each test begins with
 * cleared preferences and a new in-memory credential store, so absent keys can be tested too.
 * Asynchronous calls go to the credentials and are awaited; the preference calls answer directly.
 */
#include "app_storage.h"
#include "support/clean_preferences.h"
#include "in_memory_credential_store.h"
#include "support/await.h"

#include <QFile>

namespace {

class AppStorageTest : public CleanPreferences
{
protected:
    // Must stay declared before storage, whose initialiser uses it; members are built in order of
    // declaration.
    std::shared_ptr<CredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    AppStorage storage{credentials};
};

// A feature with a one-time-code secret, so tests can follow that secret through a round trip and
// look for it in the preferences file.
FeatureOutputModel protectedSales()
{
    return {QStringLiteral("Vendora_Sales"), QStringLiteral("Sales"),
            TOTPOutputModel{QStringLiteral("JBSWY3DPEHPK3PXP"), 30, true}};
}

} // namespace

// The setter takes no value and stores false; true is what an absent key reads as. Removing the
// key therefore asks for the image update again.
TEST_F(AppStorageTest, ShouldUpdateMasterImageIsTrueUntilItsSetterStoresFalse)
{
    EXPECT_TRUE(storage.shouldUpdateMasterImage());
    EXPECT_TRUE(storage.setShouldUpdateMasterImage());
    EXPECT_FALSE(storage.shouldUpdateMasterImage());
    EXPECT_TRUE(storage.removeShouldUpdateMasterImage());
    EXPECT_TRUE(storage.shouldUpdateMasterImage());
}

TEST_F(AppStorageTest, AbsentKeysReadAsAbsentOrEmpty)
{
    EXPECT_FALSE(await(storage.token()).has_value());
    EXPECT_FALSE(storage.userId().has_value());
    EXPECT_FALSE(storage.enableUserDeletionRequest().has_value());
    EXPECT_TRUE(await(storage.features()).isEmpty());
    EXPECT_TRUE(storage.quickAccessFeatures().isEmpty());
}

TEST_F(AppStorageTest, FeaturesRoundTripWithAndWithoutOneTimeCodes)
{
    const QList<FeatureOutputModel> features = {
        protectedSales(),
        {QStringLiteral("Vendora_Returns"), QStringLiteral("Returns"), std::nullopt},
    };
    EXPECT_TRUE(await(storage.setFeatures(features)));
    EXPECT_EQ(await(storage.features()), features);
}

TEST_F(AppStorageTest, FeaturesThatDoNotDecodeReadAsEmpty)
{
    // Three ways to be malformed: no JSON at all, a list whose string holds an object with a
    // numeric id, and a list holding an object with nothing but an id.
    for (const char *stored : {"not json", R"(["{\"id\": 5}"])", R"([{"id": "Vendora_Sales"}])"}) {
        await(credentials->write(QStringLiteral("Features"), QString::fromLatin1(stored)));
        EXPECT_TRUE(await(storage.features()).isEmpty()) << stored;
    }
}

TEST_F(AppStorageTest, SecretsNeverReachThePreferencesFile)
{
    EXPECT_TRUE(await(storage.setToken(QStringLiteral("secret-bearer-token"))));
    EXPECT_TRUE(await(storage.setFeatures({protectedSales()})));
    EXPECT_TRUE(storage.setUserId(QStringLiteral("amal")));

    QFile file(PreferencesStore::fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The user id is the control: finding it shows that the right file was read after the writes,
    // without which the absence checks below would prove nothing.
    EXPECT_TRUE(written.contains("amal"));
    EXPECT_FALSE(written.contains("secret-bearer-token"));
    EXPECT_FALSE(written.contains("JBSWY3DPEHPK3PXP"));
    // The key names must stay out as well as the values.
    EXPECT_FALSE(written.contains("UserToken"));
    EXPECT_FALSE(written.contains("Features"));
}

TEST_F(AppStorageTest, TwoInstancesSeeEachOthersWrites)
{
    // Shares the credential store object with the fixture's storage, while the preferences meet in
    // the common store. Neither instance may answer from a private copy.
    AppStorage other(credentials);
    EXPECT_TRUE(await(storage.setToken(QStringLiteral("t1"))));
    EXPECT_TRUE(storage.setOrganizationCode(QStringLiteral("ACME")));
    EXPECT_TRUE(storage.setQuickAccessFeatures({QStringLiteral("Vendora_Sales"), QStringLiteral("Vendora_Returns")}));
    storage.setLastOAuthProvider(OAuthProvider::Apple);

    EXPECT_EQ(await(other.token()), QStringLiteral("t1"));
    EXPECT_EQ(other.organizationCode(), QStringLiteral("ACME"));
    EXPECT_EQ(other.quickAccessFeatures(), (QStringList{QStringLiteral("Vendora_Sales"), QStringLiteral("Vendora_Returns")}));
    // The provider is stored as text and read back as that text, not as the enum value.
    EXPECT_EQ(other.lastOAuthProvider(), QStringLiteral("OAuthProvider.Apple"));

    EXPECT_TRUE(other.removeOrganizationCode());
    EXPECT_FALSE(storage.organizationCode().has_value());
}

TEST_F(AppStorageTest, DeletionFlagKeepsItsValue)
{
    EXPECT_TRUE(storage.setEnableUserDeletionRequest(false));
    // Compares against an optional, so a stored false is told apart from an absent key, which
    // would not equal false.
    EXPECT_EQ(storage.enableUserDeletionRequest(), false);
    EXPECT_TRUE(storage.setEnableUserDeletionRequest(true));
    EXPECT_EQ(storage.enableUserDeletionRequest(), true);
}
