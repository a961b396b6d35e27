#pragma once

#include "controls/app_dialog_service.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/transactions/pos_portrait_widget_state.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

// A signed-in till against the fake service with a stored profile, a default customer and three
// items, its sales controller and the portrait screen's state over it. The sheets and dialogs
// the screen opens stay open in `dialogs` until the test closes them.
class PortraitTill : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        POSSessionFixture::useEnglish();
        AppModel::LoginDetails cashier;
        cashier.token = FakeServiceTest::kToken;
        cashier.userId = POSSessionFixture::kUser;
        await(model.logIn(cashier));
        till = std::make_unique<POSSessionFixture::Till>(profile, QList<POSCustomerPtr>{profile.defaultCustomer, other});
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        await(items->saveItems({storeItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol 500 mg")),
                                storeItem(QStringLiteral("VIT-C"), QStringLiteral("Vitamin C 1000")),
                                storeItem(QStringLiteral("ZINC"), QStringLiteral("Zinc 50 mg"))}));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
    }

    void TearDown() override
    {
        dialogs.surfaces()->closeDialogs();
        portrait.reset();
        screen.reset();
        till.reset();
        POSServiceTest::TearDown();
    }

    // The screen of that type loaded from the store, and the portrait state over it.
    void open(const QString &type = QStringLiteral("Sales"))
    {
        POSTransactionsController::Services services{
            .appModel = &model,
            .presenter = &presenter,
            .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
            .onlineSource = &online,
            .confirm = [this](QString title, QString, QString) -> QCoro::Task<bool> {
                questions << title;
                co_return confirmAnswer;
            },
            .downloadDialog = [](QString, std::shared_ptr<const POSClient>, std::shared_ptr<POSCacheClient>,
                                 UnauthorizedHandler) -> QCoro::Task<> { co_return; },
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(printer, [this](QPrinter &) -> QCoro::Task<bool> {
                ++printDialogs;
                co_return true;
            }),
        };
        screen = std::make_unique<POSTransactionsScreenController>(std::move(services), till->session, type);
        controller = screen->controller();
        portrait = std::make_unique<POSPortraitWidgetState>(&dialogs);
        portrait->setScreen(screen.get());
        await(controller->loadMasterDataFromCache());
    }

    void add(const QString &code)
    {
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        await(controller->addOrReplaceItem(SearchItemResult{*await(items->tryGetById(code)), std::nullopt}));
        QCoreApplication::processEvents();
    }

    // Whatever the cart holds, paid in cash.
    void payInFull()
    {
        sale().stateAs<POSMasterDataLoadedState>()->paymentLines()->setAmount(0, sale().cart()->grandTotal());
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

    [[nodiscard]] POSCustomerTransaction &sale() const { return controller->currentTransaction(); }
    [[nodiscard]] int openSurfaces() const { return dialogs.surfaces()->rowCount(); }
    [[nodiscard]] QVariantMap topSurface() const
    {
        AppSurfaceModel *surfaces = dialogs.surfaces();
        return surfaces->data(surfaces->index(surfaces->rowCount() - 1), AppSurfaceModel::OptionsRole).toMap();
    }

    static POSItem storeItem(const QString &code, const QString &title)
    {
        POSItem item(code, title);
        item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        item.priceListRate = 100;
        item.quantity = 100;
        item.defaultUOM = QStringLiteral("Box");
        return item;
    }

    static POSProfileData tillProfile()
    {
        POSProfileData data = POSSessionFixture::profileData();
        data.deviceName = QStringLiteral("Till 1");
        data.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        data.allowGrandTotalDiscount = true;
        data.salesTaxes.clear();
        data.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
        return data;
    }

    POSProfileData profile = tillProfile();
    POSCustomerPtr other = POSSessionFixture::customer(QStringLiteral("C-2"), QStringLiteral("Mona Adel"), 300);
    std::unique_ptr<POSSessionFixture::Till> till;
    FakePolicyPresenter presenter;
    FakeOnlineFlag online;
    AppDialogService dialogs{nullptr};
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    std::unique_ptr<POSTransactionsScreenController> screen;
    POSTransactionsController *controller = nullptr;
    std::unique_ptr<POSPortraitWidgetState> portrait;
    QStringList questions;
    bool confirmAnswer = true;
    int printDialogs = 0;
};
