#pragma once

#include "configuration/service_configuration.h"
#include "fake_service.h"
#include "http_transport.h"

#include <gtest/gtest.h>

// Starts the fake service on a free loopback port and makes it the app's current environment.
class FakeServiceTest : public ::testing::Test
{
protected:
    static inline const QString kFunctionsKey = QStringLiteral("test-functions-key");

    void SetUp() override
    {
        ASSERT_GT(service.start(0), 0);
        ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, service.baseUrl(), kFunctionsKey});
    }

    void TearDown() override
    {
        HttpTransport::closeIdleConnections();
        service.stop();
    }

    // The canned answers ./scripts/run serves the app.
    void loadDemoRoutes()
    {
        QString error;
        ASSERT_TRUE(service.loadRoutes(QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/demo_routes.json"), &error))
            << error.toStdString();
    }

    FakeService service;
};
