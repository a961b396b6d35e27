#pragma once

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_routes.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"

// The fake service answering every point-of-sale endpoint, with a signed-in user.
class POSServiceTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        AppModel::LoginDetails details;
        details.token = kToken;
        await(model.logIn(details));
    }

    AppModel model{std::make_shared<InMemoryCredentialStore>()};
};
