#pragma once

#include "app_model.h"
#include "demo_identity.h"
#include "demo_listings.h"
#include "support/await.h"
#include "support/clean_preferences.h"

// The demo account signed in on a fresh preferences store, and its listings and documents served.
inline void signInToDemoListings(AppModel &model, FakeService &service)
{
    clearPreferences();
    AppModel::LoginDetails details;
    details.token = DemoIdentity::token;
    await(model.logIn(details));
    DemoListings::install(service);
}
