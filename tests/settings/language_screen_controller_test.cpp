/*
 * Drives LanguageScreenController over an AppModel with in-memory credentials and checks that
 * picking a language is separate from confirming it. setChosenLanguage only moves the choice,
 * while changeLanguage, awaited on the test's event loop, switches the app-wide language, stores
 * its code and runs the closing callback. AppLocalizations is shared by the whole process, so the
 * fixture puts it back to English before and after a test.
 */
#include "settings/language_screen_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "app_storage.h"
#include "controls/app_directionality.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/clean_preferences.h"

namespace {

class LanguageScreenControllerTest : public CleanPreferences
{
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, so it has to be called here; without it the
        // preferences store would keep what an earlier test wrote.
        CleanPreferences::SetUp();
        AppLocalizations::instance().loadTranslations();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    // Built from credentials, so it must stay declared below it: members are initialised in
    // declaration order.
    AppModel model{credentials};
    int closed = 0;
};

} // namespace

TEST_F(LanguageScreenControllerTest, ConfirmingArabicTurnsTheAppRightToLeftAndStoresIt)
{
    LanguageScreenController controller(model, [this] { ++closed; });
    EXPECT_EQ(controller.languages(), (QStringList{QStringLiteral("English"), QStringLiteral("العربية")}));
    EXPECT_EQ(controller.chosenLanguage(), QStringLiteral("English"));

    controller.setChosenLanguage(QStringLiteral("العربية"));
    // The choice is still pending here, so the app stays in English until changeLanguage runs.
    EXPECT_EQ(AppLocalizations::currentLanguageCode(), QStringLiteral("en"));
    await(controller.changeLanguage(controller.chosenLanguage()));

    EXPECT_EQ(AppLocalizations::currentLanguageCode(), QStringLiteral("ar"));
    EXPECT_TRUE(AppLocalizations::isSelectedLanguageRTL());
    EXPECT_TRUE(AppDirectionality::isRightToLeft());
    EXPECT_EQ(AppStorage(credentials).selectedLanguageCode(), QStringLiteral("ar"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(controller.busy());

    // Back to English, and left to right.
    LanguageScreenController again(model, [this] { ++closed; });
    // A new controller starts from the language now in use, not from the first entry of the list.
    EXPECT_EQ(again.chosenLanguage(), QStringLiteral("العربية"));
    again.setChosenLanguage(QStringLiteral("English"));
    await(again.changeLanguage(again.chosenLanguage()));
    EXPECT_FALSE(AppDirectionality::isRightToLeft());
    EXPECT_EQ(AppStorage(credentials).selectedLanguageCode(), QStringLiteral("en"));
}

TEST_F(LanguageScreenControllerTest, ConfirmingTheSameLanguageStoresItAndAChoiceAloneChangesNothing)
{
    LanguageScreenController chosenOnly(model, [this] { ++closed; });
    chosenOnly.setChosenLanguage(QStringLiteral("العربية"));
    // A name outside the list is ignored, and the earlier choice of Arabic stays.
    chosenOnly.setChosenLanguage(QStringLiteral("Klingon"));
    EXPECT_EQ(chosenOnly.chosenLanguage(), QStringLiteral("العربية"));
    EXPECT_EQ(AppLocalizations::currentLanguageCode(), QStringLiteral("en"));
    // No code is stored yet, so the "en" found further down can only come from confirming.
    EXPECT_FALSE(AppStorage(credentials).selectedLanguageCode());

    LanguageScreenController unchanged(model, [this] { ++closed; });
    await(unchanged.changeLanguage(unchanged.chosenLanguage()));
    EXPECT_EQ(AppStorage(credentials).selectedLanguageCode(), QStringLiteral("en"));
    // Both controllers count into closed, so 1 also shows that the choice alone did not close the
    // screen.
    EXPECT_EQ(closed, 1);
}
