#pragma once

#include "configuration/service_configuration.h"
#include "fake_service/fake_service.h"
#include "preferences_store.h"

#include <gtest/gtest.h>

// A fake service on loopback as the current environment, and empty preferences, for every test.
class ServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto settings = PreferencesStore::open();
        settings->clear();
        settings->sync();
        service.start(0);
        ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, service.baseUrl(), QStringLiteral("test-functions-key")});
    }

    FakeService service;
};
