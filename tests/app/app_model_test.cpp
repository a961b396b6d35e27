/*
 * Tests what AppModel keeps of a signed-in user: the session, the features, the choices that
 * outlast a sign-out and the check before a protected feature. The model and a separate AppStorage
 * work on one in-memory credential store, so a test can change something through the model and
 * read it back from storage. Most model operations are coroutines, which await() runs to their
 * result before the test goes on. Variants of the store that refuse changes cover the failing
 * paths, and a last test covers the feature codes of AppFeatures.
 */
#include "app_features.h"
#include "app_localizations.h"
#include "app_model.h"
#include "support/clean_preferences.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <QFile>

namespace {

// Uses the id for the second field too. Without a totp argument the feature asks for no one-time
// code.
FeatureOutputModel feature(const char *id, std::optional<TOTPOutputModel> totp = std::nullopt)
{
    return {QString::fromLatin1(id), QString::fromLatin1(id), std::move(totp)};
}

// Filled by position, so the values must follow the order in which LoginDetails declares its
// fields. They all differ, so two fields swapped on the way to storage show up in the first test.
AppModel::LoginDetails amal()
{
    return {QStringLiteral("https://logo"), QStringLiteral("Acme Pharmacy"), QStringLiteral("amal@acme.test"),
            QStringLiteral("Amal Haddad"),  QStringLiteral("https://master"), QStringLiteral("ACME"),
            QStringLiteral("https://me"),   QStringLiteral("bearer-1"),       QStringLiteral("amal"),
            QStringLiteral("amal.h")};
}

class AppModelTest : public CleanPreferences
{
protected:
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    // Must stay above storage and model: members are initialised in order of declaration, and both
    // take this store.
    std::shared_ptr<CredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    AppStorage storage{credentials};
    AppModel model{credentials};
};

// Stands for a credential store whose every change fails.
class RefusingCredentialStore : public InMemoryCredentialStore
{
public:
    // Only changes are refused; reading still goes to the in-memory store.
    QCoro::Task<bool> write(QString, QString) override { co_return false; }
    QCoro::Task<bool> remove(QString) override { co_return false; }
};

} // namespace

TEST_F(AppModelTest, LogInStoresTheUserAndLoadsIt)
{
    // Due before the first sign-in; once logIn() has stored the master image's address, the flag
    // is expected to be off.
    EXPECT_TRUE(storage.shouldUpdateMasterImage());
    await(model.logIn(amal()));

    EXPECT_TRUE(model.isLoggedIn());
    EXPECT_EQ(model.token(), QStringLiteral("bearer-1"));
    EXPECT_EQ(model.userId(), QStringLiteral("amal"));
    EXPECT_EQ(model.fullName(), QStringLiteral("Amal Haddad"));
    EXPECT_EQ(model.email(), QStringLiteral("amal@acme.test"));
    EXPECT_EQ(model.companyName(), QStringLiteral("Acme Pharmacy"));
    EXPECT_EQ(model.companyLogoUrl(), QStringLiteral("https://logo"));
    EXPECT_EQ(model.profileImageUrl(), QStringLiteral("https://me"));
    EXPECT_EQ(model.organizationCode(), QStringLiteral("ACME"));
    EXPECT_EQ(storage.userName(), QStringLiteral("amal.h"));
    EXPECT_EQ(storage.masterImageUrl(), QStringLiteral("https://master"));
    EXPECT_FALSE(storage.shouldUpdateMasterImage());
}

TEST_F(AppModelTest, LogOutDropsTheSessionAndKeepsTheUsersChoices)
{
    await(model.logIn(amal()));
    await(model.updateFeatures({feature("Vendora_Sales")}));
    await(model.updateWillDeleteAt(QStringLiteral("2024-05-01 22:30:00")));
    await(model.updateEnableUserDeletionRequest(true));
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    model.updateLocale();
    model.updateQuickAccessFeatures({feature("Vendora_Sales")});
    model.updateLastOAuthProvider(OAuthProvider::Microsoft);
    model.updateBrowserExecPath(QStringLiteral("/opt/renderer"));
    {
        // Keys nothing in the app writes any more, left by earlier versions.
        const auto settings = PreferencesStore::open();
        settings->setValue(QStringLiteral("Mode"), QStringLiteral("office"));
        settings->setValue(QStringLiteral("FirstDayOfTheWeek"), 6);
    }
    int cancelled = 0;
    // Counts its calls, so the test can tell that signing out cancels notifications exactly once.
    model.setNotificationCanceller([&]() -> QCoro::Task<> {
        ++cancelled;
        co_return;
    });

    await(model.logOut());

    EXPECT_FALSE(model.isLoggedIn());
    EXPECT_TRUE(model.features().isEmpty());
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(await(storage.token()).has_value());
    EXPECT_TRUE(await(storage.features()).isEmpty());
    const auto settings = PreferencesStore::open();
    // The full list of what may remain, in alphabetical order. Any other key left behind fails the
    // test, including the two written by hand above, so a new preference that should survive a
    // sign-out has to be added here.
    EXPECT_EQ(settings->allKeys(), (QStringList{QStringLiteral("BrowserExecPath"), QStringLiteral("LastOAuthProvider"),
                                                QStringLiteral("QuickAccessFeatures"), QStringLiteral("SelectedLanguageCode")}));
    EXPECT_EQ(storage.selectedLanguageCode(), QStringLiteral("ar"));
    EXPECT_EQ(model.quickAccessFeatures(), QStringList{QStringLiteral("Vendora_Sales")});
    EXPECT_EQ(model.lastOAuthProvider(), OAuthProvider::Microsoft);
    EXPECT_EQ(model.browserExecPath(), QStringLiteral("/opt/renderer"));
    // Signing out makes the master image due again, as before the first sign-in.
    EXPECT_TRUE(storage.shouldUpdateMasterImage());
}

TEST_F(AppModelTest, FailedStoreFailsTheOperationWithoutLoading)
{
    AppModel refused(std::make_shared<RefusingCredentialStore>());
    EXPECT_THROW(await(refused.logIn(amal())), AppStorageError);
    // logIn() throws when storing fails, and nothing of the user may have reached the model: no
    // session and an empty user id.
    EXPECT_FALSE(refused.isLoggedIn());
    EXPECT_TRUE(refused.userId().isEmpty());
    EXPECT_THROW(await(refused.logOut()), AppStorageError);
}

TEST_F(AppModelTest, ATokenTheKeyringWouldNotRemoveIsNotUsedAgain)
{
    // Keeps every entry but will not remove the token, as a locked keyring may.
    class KeepsTheToken : public InMemoryCredentialStore
    {
    public:
        QCoro::Task<bool> remove(QString key) override
        {
            // Only the token's removal is refused. Other entries go, and writes still succeed, so
            // here logOut() completes where the fully refusing store makes it throw.
            if (key == QStringLiteral("UserToken"))
                co_return false;
            co_return co_await InMemoryCredentialStore::remove(key);
        }
    };
    const auto keyring = std::make_shared<KeepsTheToken>();
    AppModel first(keyring);
    await(first.logIn(amal()));

    // Starts after the sign-in, so it holds only what logOut() writes. That has to include the
    // refusal but not the token itself.
    const LogCapture log;
    await(first.logOut());
    EXPECT_FALSE(first.isLoggedIn());
    EXPECT_TRUE(log.contains(QStringLiteral("refused to remove the session token")));
    EXPECT_FALSE(log.contains(QStringLiteral("bearer-1")));
    // Reads the file's raw bytes, so the token would be found under whatever key it had been
    // written.
    QFile preferences(PreferencesStore::fileName());
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    EXPECT_FALSE(preferences.readAll().contains("bearer-1"));

    // The next start reads the same keyring and finds nobody signed in; a new sign-in works as before.
    AppModel next(keyring);
    await(next.load());
    EXPECT_FALSE(next.isLoggedIn());
    AppModel::LoginDetails again = amal();
    again.token = QStringLiteral("bearer-2");
    await(next.logIn(again));
    EXPECT_EQ(next.token(), QStringLiteral("bearer-2"));
}

TEST_F(AppModelTest, EmptyTokenCountsAsSignedOut)
{
    AppModel::LoginDetails details = amal();
    // Signing in with an empty token does not throw; the model just does not count as logged in
    // afterwards.
    details.token.clear();
    await(model.logIn(details));
    EXPECT_FALSE(model.isLoggedIn());
}

TEST_F(AppModelTest, LoadReadsKnownProvidersOnly)
{
    // Written past the storage class, whose setter takes only an OAuthProvider. A name the app
    // does not know has to load as no provider rather than as an error.
    PreferencesStore::open()->setValue(QStringLiteral("LastOAuthProvider"), QStringLiteral("OAuthProvider.Google"));
    await(model.load());
    EXPECT_FALSE(model.lastOAuthProvider().has_value());

    storage.setLastOAuthProvider(OAuthProvider::Apple);
    await(model.load());
    EXPECT_EQ(model.lastOAuthProvider(), OAuthProvider::Apple);
}

TEST_F(AppModelTest, HasFeatureComparesCodesExactly)
{
    // With no features loaded yet, each code is unknown.
    EXPECT_FALSE(model.hasFeature(QStringLiteral("Vendora_Sales")));
    await(model.updateFeatures({feature("Vendora_Sales")}));
    EXPECT_TRUE(model.hasFeature(QStringLiteral("Vendora_Sales")));
    EXPECT_FALSE(model.hasFeature(QStringLiteral("vendora_sales")));
}

TEST_F(AppModelTest, FeaturesLogLeavesOneTimeCodeKeysOut)
{
    LogCapture capture;
    await(model.updateFeatures({feature("Vendora_Sales", TOTPOutputModel{QStringLiteral("JBSWY3DPEHPK3PXP"), 30, true})}));
    EXPECT_TRUE(capture.contains(QStringLiteral("Features:")));
    // Shows that the one-time code part is logged at all, so the missing key below is not just the
    // whole part being left out.
    EXPECT_TRUE(capture.contains(QStringLiteral("\"interval\":30")));
    EXPECT_FALSE(capture.contains(QStringLiteral("JBSWY3DPEHPK3PXP")));
}

TEST_F(AppModelTest, OneTimeCodeIsAskedOnlyForProtectedFeatures)
{
    // The three cases the check tells apart: no one-time code data, data whose flag is off, and
    // data whose flag is on. Only the last may lead to a question.
    await(model.updateFeatures({
        feature("Open"),
        feature("NoAuth", TOTPOutputModel{QStringLiteral("K"), 30, false}),
        feature("Protected", TOTPOutputModel{QStringLiteral("K"), 30, true}),
    }));
    QStringList asked;
    bool answer = false;
    // Captures asked and answer by reference, so changing answer later changes what the same
    // prompt returns. The prompt must not run after this test's body ends.
    model.setOneTimeCodePrompt([&](const FeatureOutputModel &protectedFeature) -> QCoro::Task<bool> {
        asked << *protectedFeature.id;
        co_return answer;
    });

    // A code that is not among the features is refused outright, without a question.
    EXPECT_FALSE(await(model.checkTOTPFeature(QStringLiteral("Missing"))));
    EXPECT_TRUE(await(model.checkTOTPFeature(QStringLiteral("Open"))));
    EXPECT_TRUE(await(model.checkTOTPFeature(QStringLiteral("NoAuth"))));
    EXPECT_TRUE(asked.isEmpty());

    // The prompt's answer is the result. The feature is in the list twice afterwards, so it is
    // asked about at each check and neither a refusal nor a success is remembered.
    EXPECT_FALSE(await(model.checkTOTPFeature(QStringLiteral("Protected"))));
    answer = true;
    EXPECT_TRUE(await(model.checkTOTPFeature(QStringLiteral("Protected"))));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Protected"), QStringLiteral("Protected")}));
}

TEST_F(AppModelTest, ProtectedFeatureIsRefusedWithoutAPrompt)
{
    // No prompt is set on this model, so nobody can be asked, and the answer has to be no rather
    // than a pass.
    await(model.updateFeatures({feature("Protected", TOTPOutputModel{QStringLiteral("K"), 30, true})}));
    EXPECT_FALSE(await(model.checkTOTPFeature(QStringLiteral("Protected"))));
}

TEST(AppFeatures, PlatformCodesRunTheFirstAction)
{
    int platform = 0;
    int other = 0;
    // The result tells which action ran: true for the first, false for the second. Each counter
    // ends at 1, so a call never runs both.
    EXPECT_TRUE(AppFeatures::checkPlatformFeature(QStringLiteral("Vendora_Payment_Entry"), [&] { ++platform; }, [&] { ++other; }));
    EXPECT_FALSE(AppFeatures::checkPlatformFeature(QStringLiteral("HR_Leaves"), [&] { ++platform; }, [&] { ++other; }));
    EXPECT_EQ(platform, 1);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(AppFeatures::getDefaultFeatures().isEmpty());
}
