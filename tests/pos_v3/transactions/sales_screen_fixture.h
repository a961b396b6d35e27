#pragma once

#include "pos_v3/helpers/print_service.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A signed-in till against the fake service: a stored profile with a default customer and three
// items, and the sales screen over the real sales controller; the test answers its questions and
// the print dialog, and sets the connection.
class SalesScreenFixture : public POSServiceTest
{
protected:
    // The title and barcode are derived from the code: PARA-500 gets "PARA-500 title" and the
    // barcode "PARA-500-BAR".
    static POSItem storeItem(const QString &code, double rate = 100)
    {
        POSItem item(code, code + QStringLiteral(" title"));
        item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        item.priceListRate = rate;
        item.quantity = 100;
        item.defaultUOM = QStringLiteral("Box");
        item.barcodes = {code + QStringLiteral("-BAR")};
        return item;
    }

    static POSProfileData tillProfile()
    {
        POSProfileData data = POSSessionFixture::profileData();
        data.deviceName = QStringLiteral("Till 1");
        data.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        data.allowGrandTotalDiscount = true;
        // Without tax rows, a test can work out totals from rates and quantities: one PARA-500 at
        // 25 and one VIT-C at 40 make 65.
        data.salesTaxes.clear();
        data.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
        return data;
    }

    void SetUp() override
    {
        POSServiceTest::SetUp();
        POSSessionFixture::useEnglish();
        AppModel::LoginDetails cashier;
        cashier.token = FakeServiceTest::kToken;
        cashier.userId = POSSessionFixture::kUser;
        cashier.fullName = QStringLiteral("Cashier One");
        await(model.logIn(cashier));
        // Receipts are written as a PDF into the temporary folder, so no real printer is needed.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
        newTill();
    }

    // A till of its own with the three items in stock, the profile stored and the sales screen open.
    void newTill()
    {
        // The screen works on the till's session and goes first. The old till is then released
        // explicitly, because the assignment below would build the new one before destroying it.
        screen.reset();
        till.reset();
        till = std::make_unique<POSSessionFixture::Till>(profile, QList<POSCustomerPtr>{profile.defaultCustomer});
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        const QList<POSItem> stock{storeItem(QStringLiteral("PARA-500"), 25), storeItem(QStringLiteral("VIT-C"), 40),
                                   storeItem(QStringLiteral("ZINC"), 15)};
        await(items->saveItems(stock));
        // The service offers the same items that were stored, so a download agrees with the local
        // data.
        serveCatalogue(profile, stock);
        screen = make();
    }

    void TearDown() override
    {
        screen.reset();
        till.reset();
        POSServiceTest::TearDown();
    }

    std::unique_ptr<POSTransactionsScreenController> make(const QString &type = QStringLiteral("Sales"))
    {
        // The callbacks capture the fixture, and the sync and sender belong to the current till,
        // so a screen made here must not outlive either.
        POSTransactionsController::Services services{
            .appModel = &model,
            .presenter = &presenter,
            .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
            .onlineSource = &online,
            .confirm = [this](QString title, QString, QString) -> QCoro::Task<bool> {
                // Both kinds of question record their title and take the answer that is set at
                // that moment.
                questions << title;
                co_return confirmAnswer;
            },
            .confirmWhile = [this](QString title, QString, QString, const QObject *) -> QCoro::Task<bool> {
                questions << title;
                co_return confirmAnswer;
            },
            .downloadDialog = [](QString, std::shared_ptr<const POSClient>, std::shared_ptr<POSCacheClient>,
                                 UnauthorizedHandler) -> QCoro::Task<> { co_return; },
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(printer, [printed = printed](QPrinter &) -> QCoro::Task<bool> {
                // Counts the dialog and accepts it. The lambda holds its own copy of the pointer
                // and does not touch the fixture.
                ++*printed;
                co_return true;
            }),
            .sync = &till->manager->ensureSync({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("sync")), model),
                                                .onlineSource = &online,
                                                .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
                                                .delay = delay}),
            .sender = till->manager->sender(),
        };
        return std::make_unique<POSTransactionsScreenController>(std::move(services), till->session, type);
    }

    // These references belong to the current screen, so fetch them again after newTill().
    [[nodiscard]] POSTransactionsController &controller() const { return *screen->controller(); }
    [[nodiscard]] POSCustomerTransaction &sale() const { return controller().currentTransaction(); }
    [[nodiscard]] POSCart &cart() const { return controller().posCart(); }

    void load() { await(controller().loadMasterDataFromCache()); }

    void add(const QString &code)
    {
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        // The code must be that of a stored item, since the lookup's result is dereferenced
        // directly.
        await(controller().addOrReplaceItem(SearchItemResult{*await(items->tryGetById(code)), std::nullopt}));
        // Lets work that the addition has queued run before the test looks at the cart.
        QCoreApplication::processEvents();
    }

    void payInCash()
    {
        // Needs the loaded state, so load() comes first. The amount is the total at this moment,
        // so items added later are not covered by it.
        const auto loaded = sale().stateAs<POSMasterDataLoadedState>();
        loaded->paymentLines()->setAmount(0, cart().grandTotal());
    }

    [[nodiscard]] size_t submissions() const
    {
        size_t count = 0;
        // Drafts go to the same path, so the flag decides: two drafts and one submit count as 1. A
        // request without the flag counts as 0.
        for (const auto &request : service.requestsTo("POST", draftPath))
            count += request.json().toObject().value(QStringLiteral("isSubmit")).toBool() ? 1 : 0;
        return count;
    }

    // The app's presenter outlives its screens: a call a screen started (a stock request) may still
    // fail or time out after its test, and must find its presenter.
    static FakePolicyPresenter &outlivingTheTest()
    {
        // Grows by one presenter per fixture. Each is held by pointer, so references given out
        // earlier stay valid when the vector reallocates.
        static std::vector<std::unique_ptr<FakePolicyPresenter>> kept;
        return *kept.emplace_back(std::make_unique<FakePolicyPresenter>());
    }

    static inline const QString draftPath = QStringLiteral("/api/pos/create-update-validate-draft-invoice");

    // Read by newTill(), so a test that changes it calls newTill() afterwards.
    POSProfileData profile = tillProfile();
    // What the till's sender and sync wait on; a test gives a clock of its own before its till is made.
    Delay delay = realDelay();
    // Declared before the screen, as members are destroyed in reverse order and the screen has to
    // go first.
    std::unique_ptr<POSSessionFixture::Till> till;
    FakePolicyPresenter &presenter = outlivingTheTest();
    // The screen and the till's sync share this flag, so one change reaches both.
    FakeOnlineFlag online;
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    std::unique_ptr<POSTransactionsScreenController> screen;
    QStringList questions;
    bool confirmAnswer = true;
    // A receipt may still print after its test: the count it reaches outlives the fixture.
    std::shared_ptr<int> printed = std::make_shared<int>(0);
    // Bound to the shared count, so printed has to be declared above it.
    int &printDialogs = *printed;
};
