/*
 * Gives shift tests a session manager over a temporary folder, and a service on which the two
 * ledgers are installed. Setup installs the ledgers first, then logs in, then starts recording
 * shift-state events in `shiftEvents`. A test reads the outcome from those events, from the
 * requests the service received, or from the shift kept in the local database.
 */
#pragma once

#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "shift_ledger.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "sync_ledger.h"

#include <QTemporaryDir>

#include <memory>

// A signed-in cashier with an empty store, against a service that keeps its shifts and sales.
class ShiftTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        POSSessionFixture::useEnglish();
        QString error;
        // A failed assertion returns from setup here, before the login and the listener.
        ASSERT_TRUE(shifts.install(service, &error)) << error.toStdString();
        sales.install(service);
        AppModel::LoginDetails details;
        details.token = kToken;
        details.userId = POSSessionFixture::kUser;
        await(model.logIn(details));
        // The callback captures this fixture, so `TearDown` has to cancel it before the fixture is
        // destroyed.
        m_listener = ServiceConfiguration::eventBus().listen<POSShiftStateChangedEvent>(
            [this](const POSShiftStateChangedEvent &event) { shiftEvents.push_back(event.isOpen); });
    }

    void TearDown() override
    {
        ServiceConfiguration::eventBus().cancel(m_listener);
        // Released while `folder` still exists and before the base class tears down.
        manager.reset();
        POSServiceTest::TearDown();
    }

    ScreenServices services()
    {
        ScreenServices result;
        result.appModel = &model;
        result.presenter = &presenter;
        return result;
    }

    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const FakeService::Request &request : service.requests())
            paths << request.method + QLatin1Char(' ') + request.path;
        return paths;
    }

    std::optional<POSOpenShift> storedShift()
    {
        auto repository = await(manager->databaseController().getPOSShiftRepository());
        return await(repository->getOpenShift(POSSessionFixture::kUser));
    }

    ShiftLedger shifts;
    SyncLedger sales;
    FakePolicyPresenter presenter;
    QTemporaryDir folder;
    // The initializer calls `folder.path()`, so `folder` must stay declared above it.
    std::unique_ptr<POSSessionManager> manager =
        std::make_unique<POSSessionManager>(QStringLiteral("acme"), POSSessionFixture::kUser, nullptr, folder.path());
    std::vector<bool> shiftEvents;

private:
    EventBus::ListenerId m_listener = 0;
};
