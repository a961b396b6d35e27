#pragma once

#include "controls/app_dialog_service.h"
#include "pos_v3/transactions/pos_portrait_widget_state.h"
#include "sales_screen_fixture.h"

#include <memory>

// The sales screen's till with a second customer, and the portrait screen's state over it. The
// sheets and dialogs the screen opens stay open in `dialogs` until the test closes them.
class PortraitTill : public SalesScreenFixture
{
protected:
    void SetUp() override
    {
        SalesScreenFixture::SetUp();
        await(await(till->manager->databaseController().getCustomerRepository())->saveCustomers({other}));
    }

    void TearDown() override
    {
        dialogs.surfaces()->closeDialogs();
        portrait.reset();
        SalesScreenFixture::TearDown();
    }

    // The screen of that type loaded from the store, and the portrait state over it.
    void open(const QString &type = QStringLiteral("Sales"))
    {
        portrait.reset();
        screen = make(type);
        load();
        portrait = std::make_unique<POSPortraitWidgetState>(&dialogs);
        portrait->setScreen(screen.get());
    }

    void goOffline()
    {
        // Going offline offers a new sale; the cashier keeps this one.
        confirmAnswer = false;
        online.set(false);
        QCoreApplication::processEvents();
        confirmAnswer = true;
        questions.clear();
    }

    [[nodiscard]] int openSurfaces() const { return dialogs.surfaces()->rowCount(); }
    [[nodiscard]] QVariantMap topSurface() const
    {
        AppSurfaceModel *surfaces = dialogs.surfaces();
        return surfaces->data(surfaces->index(surfaces->rowCount() - 1), AppSurfaceModel::OptionsRole).toMap();
    }

    POSCustomerPtr other = POSSessionFixture::customer(QStringLiteral("C-2"), QStringLiteral("Mona Adel"), 300);
    AppDialogService dialogs{nullptr};
    std::unique_ptr<POSPortraitWidgetState> portrait;
};
