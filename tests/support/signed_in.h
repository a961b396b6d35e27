#pragma once

#include "app_localizations.h"
#include "app_model.h"
#include "in_memory_credential_store.h"
#include "screen_services.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"

// The cashier that the account tests sign in with a token the fake service issued: user "cashier"
// of organisation "demo".
inline AppModel::LoginDetails cashierDetails()
{
    AppModel::LoginDetails details;
    details.token = FakeServiceTest::kToken;
    details.userId = QStringLiteral("cashier");
    details.fullName = QStringLiteral("Mona Adel");
    details.email = QStringLiteral("cashier@demo.example");
    details.organizationCode = QStringLiteral("demo");
    return details;
}

// The cashier signed in against the fake service, in English, with a presenter that records.
class SignedInServiceTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        AppLocalizations::instance().loadTranslations();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        await(model->logIn(cashierDetails()));
    }

    [[nodiscard]] ScreenServices services()
    {
        ScreenServices services;
        services.appModel = model.get();
        services.presenter = &presenter;
        return services;
    }

    std::unique_ptr<AppModel> model = std::make_unique<AppModel>(std::make_shared<InMemoryCredentialStore>());
    FakePolicyPresenter presenter;
};
