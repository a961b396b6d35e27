#pragma once

#include "configuration/service_configuration.h"
#include "demo_account.h"
#include "fake_service.h"
#include "http_transport.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <gtest/gtest.h>

// Starts the fake service on a free loopback port and makes it the app's current environment. The
// service checks the functions key and the token as the real one does: kToken is a session it issued.
class FakeServiceTest : public ::testing::Test
{
public:
    static inline const QString kFunctionsKey = QStringLiteral("test-functions-key");
    static inline const QString kToken = QStringLiteral("test-session-token");

protected:

    void SetUp() override
    {
        service.acceptToken(kToken);
        ASSERT_GT(service.start(0), 0);
        ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, service.baseUrl(), kFunctionsKey});
    }

    void TearDown() override
    {
        endRequestsOnTheirWay();
        HttpTransport::closeIdleConnections();
        service.stop();
    }

    // What the test left on its way ends now, while the test's objects are there to hear it: a
    // stopped service would leave it to time out a minute later, inside whichever test runs then.
    static void endRequestsOnTheirWay()
    {
        // An answer heard may send another request; a few rounds end those too.
        for (int round = 0; round < 5; ++round) {
            bool ended = false;
            for (QNetworkReply *reply : QCoreApplication::instance()->findChildren<QNetworkReply *>()) {
                if (reply->isRunning()) {
                    reply->abort();
                    ended = true;
                }
            }
            if (!ended)
                return;
            QCoreApplication::processEvents();
        }
    }

    // The demo account ./scripts/run serves the app.
    void loadDemoRoutes()
    {
        QString error;
        ASSERT_TRUE(DemoAccount::install(service, QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/demo_routes.json"), &error))
            << error.toStdString();
    }

    FakeService service{kFunctionsKey};
};
