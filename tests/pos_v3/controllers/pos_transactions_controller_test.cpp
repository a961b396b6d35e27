/*
 * Drives POSTransactionsController through whole sales and returns against a fake service, a till
 * store on disk and scripted answers to its questions. The fixture signs a cashier in, stores a
 * profile and stock, and builds the controller with callbacks that record what was asked in lists
 * such as questions, codesAsked and downloads. A test then loads the master data, adds items,
 * starts checkout, enters payments and creates the transaction, in that order, because payment
 * lines exist once the data is loaded. Results are read back from three places: the sale's state,
 * the requests the service received and the transactions stored on the till. Most figures rest on
 * one item priced at 100 with no taxes.
 */
#include "pos_v3/controllers/pos_transactions_controller.h"

#include "configuration/detached_task.h"
#include "pos_v3/controllers/pos_texts.h"
#include "string_extensions.h"

#include "configuration/service_configuration.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/master_data/master_data_controller.h"
#include "pos_v3/models/pos_shift_input_models.h"
#include "support/fake_online_flag.h"
#include "sync_ledger.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoroFuture>
#include <QKeyEvent>
#include <QPromise>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace POSSessionFixture;

namespace {

using Controller = POSTransactionsController;

// The rate of 100 is what the expected totals in the tests are worked from: one item gives a total
// of 100, a 30 % discount leaves 70 and a 10 % cap is 10.00. Changing it means going through the
// amounts passed to pay() and the caps named in the expected messages.
POSItem itemInGroup(const QString &code, const QString &group = QStringLiteral("Drugs"))
{
    POSItem item(code, code + QStringLiteral(" title"));
    item.itemGroup = LocalizedObject(group, group);
    item.priceListRate = 100;
    item.quantity = 100;
    item.defaultUOM = QStringLiteral("Box");
    return item;
}

// Starts from the shared profileData() and adapts it. The sales taxes are cleared so that the
// till's own grand total equals the sum of the lines, 100 for one item, and the print format must
// be readable, since a profile without one does not load into a sale.
POSProfileData tillProfile()
{
    POSProfileData data = profileData();
    data.deviceName = QStringLiteral("Till 1");
    data.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
    data.allowGrandTotalDiscount = true;
    data.salesTaxes.clear();
    data.defaultCustomer = customer(QStringLiteral("C-1"), QStringLiteral("Ali"), 500);
    return data;
}

// Builds a release event because the controller's shortcuts act when the key comes up. A press, an
// auto-repeated release or an extra modifier is turned down, which the shortcut test checks with
// this helper's last two parameters.
QKeyEvent release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
{
    return QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(), repeat);
}

// One line of a draft reply. The unit is "Strip" while stored items default to "Box", so a test
// can tell that the unit on a cart line came from the reply. The price list rate and the rate are
// the same number, with no discount between them.
QJsonObject draftLine(const QString &id, double quantity, double rate, std::optional<QString> batch = std::nullopt)
{
    QJsonObject line{{"id", id},           {"quantity", quantity}, {"priceListRate", rate}, {"discountPercentage", 0},
                     {"discountAmount", 0}, {"isOffer", false},     {"maxDiscountPercent", 10}, {"unitOfMeasurement", "Strip"},
                     {"rate", rate}};
    // Without a batch the key is left out altogether instead of being sent as null, so the reply
    // says nothing about a batch.
    if (batch)
        line.insert("batchNumber", *batch);
    return line;
}

// The totals are constants and do not follow the lines given: net 180 plus tax 20 makes the grand
// total of 200, whatever the items cost. A cart that shows 200 may therefore be showing the
// service's figure. Tests that need totals to agree with the lines use EchoDraftService instead.
// The two cap parameters come last but one so that a test can lower them between validations.
QJsonObject draftReply(const QJsonArray &lines, double capPercent = 15, double capAmount = 500, const QString &invoice = "DRAFT-1")
{
    return QJsonObject{{"data",
                        QJsonObject{{"invoiceId", invoice},
                                    {"maxGrandTotalDiscountAmount", capAmount},
                                    {"maxGrandTotalDiscountPercent", capPercent},
                                    {"netTotal", 180.0},
                                    {"additionalDiscountPercent", 0},
                                    {"discountAmount", 0},
                                    {"additionalDiscountType", "Grand Total"},
                                    {"totalQuantity", 2},
                                    {"itemsTotal", 190.0},
                                    {"grandTotal", 200.0},
                                    {"currency", "EGP"},
                                    {"items", lines},
                                    {"taxes", QJsonArray{QJsonObject{{"id", "VAT"}, {"amount", 20.0}}}}}},
                       {"errorMessage", QJsonValue()},
                       {"message", QJsonValue()},
                       {"validationErrors", QJsonArray()}};
}

// Validations and submissions both post to this path and differ by the isSubmit field in the body.
// Counting requests here counts both kinds, so a test that cares about recorded sales has to look
// at isSubmit. Sales left to the sync go to another path.
const QString kDraftPath = QStringLiteral("/api/pos/create-update-validate-draft-invoice");

// A signed-in till against the fake service: a stored profile with a default customer, two items
// and a controller whose questions, downloads and prints the test answers.
class POSTransactionsControllerTest : public POSServiceTest
{
public:
    // The order matters: the cashier is signed in before the features and the code prompt are set,
    // the till exists before its store is filled, and the controller is made last because make()
    // takes the till's session, its sync and the printer. The controller is left unloaded, so each
    // test decides when loadMasterDataFromCache() runs and can change the profile before it.
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        AppModel::LoginDetails cashier;
        cashier.token = FakeServiceTest::kToken;
        cashier.userId = kUser;
        cashier.fullName = QStringLiteral("Cashier One");
        await(model.logIn(cashier));
        const TOTPOutputModel totp{QStringLiteral("KEY"), 30, true};
        await(model.updateFeatures({FeatureOutputModel{Controller::discountFeature, QStringLiteral("Discount"), totp},
                                    FeatureOutputModel{Controller::reprintFeature, QStringLiteral("Reprint"), totp}}));
        model.setOneTimeCodePrompt([this](const FeatureOutputModel &feature) -> QCoro::Task<bool> {
            // The feature is noted before the answer is awaited, so a test can see that a code was
            // asked for while the prompt is still open.
            codesAsked << feature.id.value_or(QString());
            co_return co_await answer(supervisorApproves);
        });
        till = std::make_unique<Till>(profile, QList<POSCustomerPtr>{profile.defaultCustomer});
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        // SYRUP alone is in the "Restricted" group. The group has no effect until a test names it
        // in the profile's itemGroupsRestrictedInReturn.
        const QList<POSItem> stock{itemInGroup(QStringLiteral("PARA-500")), itemInGroup(QStringLiteral("VIT-C")),
                                   itemInGroup(QStringLiteral("SYRUP"), QStringLiteral("Restricted"))};
        await(items->saveItems(stock));
        serveCatalogue(profile, stock);
        // With the PDF format and a file name, QPrinter writes into the temporary folder, so the
        // tests need no printer on the machine.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
        controller = make(till->session);
    }

    void TearDown() override
    {
        // The controller holds a plain pointer to the sync owned by the till's manager, so it has
        // to go before the till does. The base fixture, with its service and model, is torn down
        // last.
        controller.reset();
        till.reset();
        POSServiceTest::TearDown();
    }

    // The sales go out through the sync of `store`'s manager, the till's by default.
    std::unique_ptr<Controller> make(POSSessionPtr session, const QString &type = QStringLiteral("Sales"),
                                     POSSessionManager *store = nullptr)
    {
        // The callbacks capture the fixture, and the sync is passed as a raw pointer, so both the
        // fixture and the manager behind `store` must outlive the controller. A test that passes a
        // manager of its own has to reset the controller before that manager goes out of scope.
        Controller::Services services{
            .appModel = &model,
            .presenter = &presenter,
            .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
            .onlineSource = &online,
            .confirm = [this](QString title, QString, QString) -> QCoro::Task<bool> {
                // Titles alone are kept, so the tests compare the question's wording and not its
                // body or button text. The title is added before the answer is awaited, which lets
                // a test wait for the question to appear.
                questions << title;
                co_return co_await answer(confirmAnswer);
            },
            .confirmWhile = [this](QString title, QString, QString, const QObject *scope) -> QCoro::Task<bool> {
                // Unlike `confirm`, this question does not wait for heldAnswer: it gives
                // confirmAnswer at once, or stays open when leaveQuestionsOpen is set and there is
                // a scope to watch.
                questions << title;
                // Left open, the question stays until its scope goes, as the app's withdraws it.
                if (!leaveQuestionsOpen || !scope)
                    co_return confirmAnswer;
                // QPointer becomes null when the object it watches is destroyed, which ends the
                // loop. Each turn suspends for 10 ms and hands control back to the event loop; a
                // loop that did not suspend would block the very work that destroys the scope. The
                // question then ends as "no".
                const QPointer<const QObject> open(scope);
                while (open) {
                    QTimer tick;
                    tick.start(10);
                    co_await tick;
                }
                co_return false;
            },
            .downloadDialog = [this](QString profileId, std::shared_ptr<const POSClient>, std::shared_ptr<POSCacheClient>,
                                     UnauthorizedHandler) -> QCoro::Task<> {
                // The download is only noted and nothing is written to the store. A test that
                // expects new settings after a download has to store the changed profile itself
                // beforehand.
                downloads << profileId;
                co_return;
            },
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(printer, [printed = printed, held = printHeld](QPrinter &) -> QCoro::Task<bool> {
                // The count goes up before the wait, so a dialog held open by printHeld is already
                // counted. Both values are captured as shared pointers and not through the
                // fixture, so the loop can still read them if the fixture is gone.
                ++*printed;
                while (*held) {
                    QTimer tick;
                    tick.start(10);
                    co_await tick;
                }
                co_return true;
            }),
            .sync = &(store ? store : till->manager.get())->ensureSync(syncServices()),
            .sender = (store ? store : till->manager.get())->sender(),
        };
        return std::make_unique<Controller>(std::move(services), makeLogger(QStringLiteral("test")), std::move(session), type);
    }

    // The sync gets its own client but the same online flag as the controller, so one call to
    // online.set() moves both between online and offline.
    POSSessionManager::SyncServices syncServices()
    {
        return {.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("sync")), model),
                .onlineSource = &online,
                .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })};
    }

    // The given answer at once, or the held one once the test gives it.
    QCoro::Task<bool> answer(bool given)
    {
        // The local copy keeps the promise alive while the coroutine is suspended, even if the
        // fixture's pointer is reset in the meantime. `given` is taken by value when the question
        // is asked, so changing confirmAnswer or supervisorApproves later does not alter a
        // question that is already open.
        if (const auto held = heldAnswer)
            co_return co_await held->future();
        co_return given;
    }

    // Looks the sale up at each call because clearing or starting a new sale replaces the object.
    // A reference kept across such a call would point at the earlier sale; the same goes for
    // cart() below.
    POSCustomerTransaction &sale() const { return controller->currentTransaction(); }
    POSCart &cart() const { return controller->posCart(); }
    // Null until the master data is loaded. It also answers during checkout, when pay() relies on
    // it, so a non-null result does not tell the two states apart. Tests that need the exact state
    // compare typeid instead.
    std::shared_ptr<POSMasterDataLoadedState> loaded() const { return sale().stateAs<POSMasterDataLoadedState>(); }

    // The item is read back from the till's store and dereferenced unchecked, so the code must
    // have been saved there first. No batch is passed, which leaves a batch-tracked item waiting
    // as an unconfirmed line. A code that is already in the cart raises its line: three calls with
    // PARA-500 make a total of 300.
    void add(const QString &code)
    {
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        await(controller->addOrReplaceItem(SearchItemResult{*await(items->tryGetById(code)), std::nullopt}));
        // The cart-changed event is heard before the test goes on.
        QCoreApplication::processEvents();
    }

    // A return offers only the cash of this till's profile.
    void pay(double cash, double card = 0)
    {
        // Payment lines are addressed by position: 0 is cash and 1 is card, where a second line
        // exists. In a return the card amount is dropped without notice, so a test of card refunds
        // has to set the lines itself. The master data must be loaded, as loaded() is
        // dereferenced.
        loaded()->paymentLines()->setAmount(0, cash);
        if (loaded()->paymentLines()->lines().size() > 1)
            loaded()->paymentLines()->setAmount(1, card);
    }

    // The controller loaded, one item in the cart and checkout started.
    void checkoutOneItem(const QString &code = QStringLiteral("PARA-500"))
    {
        // Leaves the sale in checkout with the payment amounts untouched, so a test calls pay()
        // afterwards. Loading comes first since adding needs a loaded sale, and checkout comes
        // last since it needs a line in the cart.
        await(controller->loadMasterDataFromCache());
        add(code);
        controller->startCheckout();
    }

    // Transactions the service has accepted, whether submitted directly or delivered by the sync.
    // With failed() and neverSynced() it lets a test show that a refused sale left no trace: it
    // must be missing from those two lists as well.
    QList<POSTransaction> synced()
    {
        return await(await(till->manager->databaseController().getPOSTransactionRepository())->getSyncedShiftTransactions(QStringLiteral("SHIFT-1")));
    }

    QList<POSTransaction> failed()
    {
        return await(await(till->manager->databaseController().getPOSTransactionRepository())->getFailedOfflineTransactions());
    }

    QList<POSTransaction> neverSynced()
    {
        return await(await(till->manager->databaseController().getPOSTransactionRepository())->getNeverSyncedOfflineTransactions());
    }

    // Comparing the whole list with one expected title checks both the wording and that no second
    // error was raised. Since dialogs add up over a test, loops clear presenter.errorDialogs
    // before each case.
    QStringList errorTitles() const
    {
        QStringList titles;
        for (const auto &dialog : presenter.errorDialogs)
            titles << dialog.title;
        return titles;
    }

    // Changing this member is not enough to reach the controller. Tests follow it with
    // storeProfile() or a new Till, and then load, because the controller reads the profile from
    // the till's store.
    POSProfileData profile = tillProfile();
    std::unique_ptr<Till> till;
    FakePolicyPresenter presenter;
    FakeOnlineFlag online;
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    std::unique_ptr<Controller> controller;
    QStringList questions;
    QStringList downloads;
    QStringList codesAsked;
    // Read at the moment a question is asked. Tests set it to false before going offline with a
    // filled cart, since a "yes" to the question that follows would clear the sale they are about
    // to use.
    bool confirmAnswer = true;
    bool leaveQuestionsOpen = false;
    bool supervisorApproves = true;
    // While set, questions and supervisor codes stay open until the test answers them here.
    std::shared_ptr<QPromise<bool>> heldAnswer;
    // A receipt may still print after its test: the count it reaches outlives the fixture.
    std::shared_ptr<int> printed = std::make_shared<int>(0);
    // While true, the print dialog stays open.
    std::shared_ptr<bool> printHeld = std::make_shared<bool>(false);
    // Bound to the shared count when the fixture is built, so it must stay declared after
    // `printed`, and `printed` must not be pointed at another count, or this would go on reading
    // the first one.
    int &printDialogs = *printed;
};

} // namespace

TEST_F(POSTransactionsControllerTest, OpensIntoTheLoadedSaleOfTheStoredProfile)
{
    EXPECT_FALSE(loaded());
    await(controller->loadMasterDataFromCache());

    const auto state = loaded();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->values().selectedPaymentMethod(), 0);
    ASSERT_EQ(state->paymentLines()->lines().size(), 2);
    EXPECT_EQ(state->paymentLines()->totalAmount(), 0);
    // Before any validation the caps are the profile's own, 10 % and 50. The default draft reply
    // carries 15 % and 500, so a test can tell which of the two sources a cap came from. For a
    // sale of 100 these make a cap of 10, the smaller of 10 and 50.
    EXPECT_EQ(sale().maxGrandTotalDiscountPercentage, 10);
    EXPECT_EQ(sale().maxGrandTotalDiscountAmount, 50);
    EXPECT_EQ(controller->deviceName(), QStringLiteral("Till 1"));
    ASSERT_TRUE(sale().customer());
    EXPECT_EQ(sale().customer()->id, QStringLiteral("C-1"));
    EXPECT_TRUE(presenter.errorDialogs.empty());
}

TEST_F(POSTransactionsControllerTest, AProfileThatCannotCarryASaleStaysInitialWithItsReason)
{
    // Each case breaks one thing in an otherwise usable profile and expects its own message. The
    // third format opens a section with {{#items}} and does not close it, so it is present but
    // cannot be parsed, which has to be told apart from an empty one.
    struct Case
    {
        const char *name;
        std::function<void(POSProfileData &)> change;
        QString message;
    };
    const std::vector<Case> cases{
        {"no payment methods", [](POSProfileData &p) { p.paymentMethods.clear(); }, QStringLiteral("The POS profile has no payment methods.")},
        {"no print format", [](POSProfileData &p) { p.receiptPrintFormat.clear(); },
         QStringLiteral("The POS profile has no receipt print format.")},
        {"unreadable print format", [](POSProfileData &p) { p.receiptPrintFormat = QStringLiteral("{{#items}}open"); },
         QStringLiteral("The receipt print format of the POS profile cannot be read.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        POSProfileData broken = tillProfile();
        c.change(broken);
        // Each case gets a till of its own, so a broken profile does not reach the fixture's
        // store. It is declared before the screen and so is destroyed after it.
        Till other(broken);
        auto screen = make(other.session);
        await(screen->loadMasterDataFromCache());
        const auto state = screen->currentTransaction().stateAs<POSTransactionsInitialState>();
        ASSERT_TRUE(state);
        EXPECT_FALSE(screen->currentTransaction().stateAs<POSMasterDataLoadedState>());
        EXPECT_EQ(state->errorText(), c.message);
        EXPECT_FALSE(state->isLoading());
    }
}

TEST_F(POSTransactionsControllerTest, AMissingProfileOffersTheDownloadWhenOnline)
{
    POSOpenShift shift = openShift();
    // The shift names a profile id that was not stored, while the session shares the fixture's
    // database. Loading looks the profile up by the shift's id, finds nothing and ends in the
    // initial state with profileNotFound.
    shift.profile.id = QStringLiteral("UPGRADED-TILL");
    auto session = std::make_shared<POSSession>(shift, tillProfile(), till->manager->databaseController());
    auto screen = make(session);

    confirmAnswer = false;
    await(screen->loadMasterDataFromCache());
    const auto state = screen->currentTransaction().stateAs<POSTransactionsInitialState>();
    EXPECT_EQ(state->errorText(), Controller::profileNotFound);
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(questions, QStringList{QStringLiteral("The POS profile's settings are not on this device. Download them now?")});
    EXPECT_TRUE(downloads.isEmpty());

    // The same screen is loaded again, now with a "yes". The download is asked for under the
    // shift's profile id and not the id inside the profile data the session was built with.
    confirmAnswer = true;
    await(screen->loadMasterDataFromCache());
    EXPECT_EQ(downloads, QStringList{QStringLiteral("UPGRADED-TILL")});

    // Offline there is nothing to download from, so the offer must not come. The check looks for
    // that one question instead of an empty list, which leaves room for others that going offline
    // may raise.
    online.set(false);
    questions.clear();
    await(screen->loadMasterDataFromCache());
    EXPECT_FALSE(questions.contains(QStringLiteral("The POS profile's settings are not on this device. Download them now?")));
}

TEST_F(POSTransactionsControllerTest, ClearingStartsAFreshSaleOfTheSameProfile)
{
    // Every value that clearing has to reset is first given a non-default one here, so a field
    // left out of the reset shows up below. Someone adding a field to the sale screen should set
    // it here and check it after clearTransaction().
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    pay(50, 20);
    controller->searchText = QStringLiteral("para");
    controller->notes = QStringLiteral("urgent");
    controller->setNeedsReview(true);
    controller->itemController().filters << Filter{QStringLiteral("itemGroup"), QStringLiteral("Drugs")};
    controller->cartController().setSelectedLine(cart().lines().first());
    controller->startCheckout();
    // Kept to compare addresses. It shows that clearing swaps the sale for a new object instead of
    // emptying the current one, so it must not be read through after the call.
    const POSCustomerTransaction *old = &sale();

    controller->clearTransaction();

    EXPECT_NE(&sale(), old);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(loaded()->paymentLines()->lines().size(), 2);
    EXPECT_EQ(loaded()->paymentLines()->totalAmount(), 0);
    EXPECT_TRUE(cart().lines().isEmpty());
    EXPECT_TRUE(controller->searchText.isEmpty());
    EXPECT_TRUE(controller->notes.isEmpty());
    EXPECT_FALSE(controller->needsReview());
    EXPECT_TRUE(controller->itemController().filters.isEmpty());
    EXPECT_FALSE(controller->cartController().selectedLine());
    EXPECT_FALSE(controller->itemController().selectedItem());
    EXPECT_FALSE(sale().inCheckout());
    EXPECT_EQ(sale().customer()->id, QStringLiteral("C-1"));
    EXPECT_EQ(controller->holdTransaction(), QStringLiteral("Holding sales is not available."));
}

TEST_F(POSTransactionsControllerTest, GoingOfflineAsksBeforeClearingAndReloadDownloadsFirst)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    // The "no" comes first, to show that the line stays in the cart; the same event with a "yes"
    // further down empties it.
    confirmAnswer = false;
    online.set(false);
    // Unasked for, the question says why it comes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !questions.isEmpty(); }, TestTime::limit(5000)));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The till went offline. Clear the current sale?")});
    EXPECT_EQ(cart().lines().size(), 1);

    // Still offline here: reloading tells the user through the no-internet popup and stops before
    // the download, so the download list stays empty.
    await(controller->reloadMasterData());
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_TRUE(downloads.isEmpty());

    confirmAnswer = true;
    // The flag is already false, so it has to go up and down again to produce another change to
    // offline and with it another question.
    online.set(true);
    online.set(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cart().lines().isEmpty(); }, TestTime::limit(5000)));

    online.set(true);
    POSProfileData changed = tillProfile();
    changed.deviceName = QStringLiteral("Till 2");
    storeProfile(*till->manager, changed);
    await(controller->reloadMasterData());
    EXPECT_EQ(downloads, QStringList{kProfile});
    EXPECT_EQ(controller->deviceName(), QStringLiteral("Till 2"));
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(loaded()->isLoading());
}

TEST_F(POSTransactionsControllerTest, AValidationReplyIsAppliedLineByLine)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    add(QStringLiteral("VIT-C"));
    // The expiry date and the quantities per unit are not part of the reply. They are set here to
    // show that applying a reply keeps what the till alone knows about a line, while quantity,
    // rate, unit and batch are taken from the service.
    const CartLinePtr first = cart().lines().at(0);
    first->expiryDate = QStringLiteral("2030-01-31");
    first->lineUOMsWithQty = {{QStringLiteral("Box"), 2}};
    cart().lines().at(1)->expiryDate = QStringLiteral("2031-06-30");
    service.onJson("POST", kDraftPath,
                   draftReply({draftLine("PARA-500", 2, 90, QStringLiteral("B-1")), draftLine("VIT-C", 1, 20)}));

    await(controller->validate());

    ASSERT_EQ(cart().lines().size(), 2);
    const CartLinePtr a = cart().lines().at(0);
    const CartLinePtr b = cart().lines().at(1);
    EXPECT_EQ(a->expiryDate, QStringLiteral("2030-01-31"));
    EXPECT_EQ(a->lineUOMsWithQty.value(QStringLiteral("Box")), 2);
    EXPECT_EQ(b->expiryDate, QStringLiteral("2031-06-30"));
    // Added once, the line had quantity 1 at rate 100. The reply's 2 at 90 replaces both, so the
    // values seen here can only have come from the service.
    EXPECT_EQ(a->enteredQuantity(), 2);
    EXPECT_EQ(a->enteredRate(), 90);
    EXPECT_EQ(a->selectedUOM(), QStringLiteral("Strip"));
    EXPECT_EQ(a->batchNumber, QStringLiteral("B-1"));
    EXPECT_FALSE(a->isUnconfirmed);
    EXPECT_EQ(b->enteredRate(), 20);
    EXPECT_EQ(cart().grandTotal(), 200);
    EXPECT_EQ(sale().invoiceId, QStringLiteral("DRAFT-1"));
    EXPECT_TRUE(controller->isValidated());
    EXPECT_FALSE(loaded()->isValidating());

    // The first request has no invoice id because no draft exists yet. The reply names DRAFT-1,
    // the sale keeps it, and the second validation sends it back so that the same draft is updated
    // instead of a new one being made.
    const auto requests = service.requestsTo("POST", kDraftPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests.front().json().toObject().value("invoiceId").isNull());
    await(controller->validate());
    EXPECT_EQ(service.requestsTo("POST", kDraftPath).back().json().toObject().value("invoiceId").toString(), "DRAFT-1");

    // A cart change drops the service's totals and the mark.
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
    // Waits for the event to be handled. The request count stays at 2 afterwards, so this change
    // dropped the totals without asking the service again.
    QTest::qWait(20);
    EXPECT_FALSE(controller->isValidated());
    EXPECT_FALSE(cart().serverTotals().grandTotal);
    EXPECT_EQ(service.requestsTo("POST", kDraftPath).size(), 2u);
}

TEST_F(POSTransactionsControllerTest, ALoweredCapClearsTheApprovalAndAnUnknownItemKeepsTheLines)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    // A percentage of 0 sets no maximum, so the amount of 30 is the cap and the approved discount
    // of 25 lies under it. The first reply raises the amount to 40: 25 still fits and the approval
    // stays. The second lowers it to 20: 25 no longer fits, so the approval and the bypass mark
    // are both cleared.
    sale().maxGrandTotalDiscountPercentage = 0;
    sale().maxGrandTotalDiscountAmount = 30;
    sale().approvedDiscount = 25;
    sale().bypassGrandTotalDiscountValidations = true;

    service.onJson("POST", kDraftPath, draftReply({draftLine("PARA-500", 1, 100)}, 0, 40));
    await(controller->validate());
    EXPECT_EQ(sale().approvedDiscount, 25);
    EXPECT_TRUE(sale().bypassGrandTotalDiscountValidations);

    service.onJson("POST", kDraftPath, draftReply({draftLine("PARA-500", 1, 100)}, 0, 20));
    await(controller->validate());
    EXPECT_EQ(sale().approvedDiscount, 0);
    EXPECT_FALSE(sale().bypassGrandTotalDiscountValidations);

    const CartLinePtr kept = cart().lines().first();
    // GHOST is not in the till's store, so its line cannot be built. The reply is dropped as a
    // whole: the cart keeps the same line object, and the draft id stays DRAFT-1 instead of
    // becoming DRAFT-9.
    service.onJson("POST", kDraftPath, draftReply({draftLine("GHOST", 1, 100)}, 0, 20, "DRAFT-9"));
    await(controller->validate());
    QTest::qWait(10);
    EXPECT_EQ(cart().lines(), QList<CartLinePtr>{kept});
    EXPECT_FALSE(controller->isValidated());
    EXPECT_EQ(sale().invoiceId, QStringLiteral("DRAFT-1"));
    EXPECT_TRUE(errorTitles().contains(QStringLiteral("Item GHOST was not found on this device.")));
}

TEST_F(POSTransactionsControllerTest, AReplyToAnOlderCartIsDropped)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    const CartLinePtr line = cart().lines().first();
    service.onJson("POST", kDraftPath, draftReply({draftLine("PARA-500", 7, 1)}));
    // The fault has no status and just delays the good reply by 300 ms, which leaves time to
    // change the cart while the validation is under way.
    service.fault("POST", kDraftPath, FakeService::Fault{std::nullopt, std::chrono::milliseconds(300)});

    // QCoro tasks start running when called, so the request is on its way before anything awaits
    // it. After 50 ms the cart-changed event makes the pending reply out of date. Had it been
    // applied, the line would show quantity 7 instead of 1.
    auto slow = controller->validate();
    QTest::qWait(50);
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
    await(std::move(slow));

    EXPECT_EQ(cart().lines().first(), line);
    EXPECT_EQ(line->enteredQuantity(), 1);
    EXPECT_FALSE(sale().invoiceId);
    EXPECT_FALSE(controller->isValidated());
}

TEST_F(POSTransactionsControllerTest, AReplyKeepsOffALineThatJoinedAwaitingItsBatch)
{
    // An item that requires a batch joins the cart as an unconfirmed line and becomes the selected
    // one, because add() passes no batch.
    POSItem batched = itemInGroup(QStringLiteral("BATCHED"));
    batched.isBatchRequired = true;
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({batched}));
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    // The reply waits until the line has joined.
    std::promise<void> release;
    // A shared future can be copied into the handler, which a plain std::future cannot. The
    // handler blocks until the new line is in the cart, or for ten seconds at most, which fixes
    // the order of events without relying on delays.
    const std::shared_future<void> released = release.get_future().share();
    const QByteArray body = QJsonDocument(draftReply({draftLine("PARA-500", 1, 90)})).toJson(QJsonDocument::Compact);
    service.handle("POST", kDraftPath, [released, body](const FakeService::Request &) {
        released.wait_for(std::chrono::seconds(10));
        return FakeService::Response{200, body};
    });

    auto validation = controller->validate();
    // Once the request has arrived, the cart it describes is settled: PARA-500 alone. The batched
    // line added next is therefore unknown to the reply, which must neither remove it nor confirm
    // it, nor put its totals on a cart of two lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.requestsTo("POST", kDraftPath).size() == 1; }, TestTime::limit(10000)));
    add(QStringLiteral("BATCHED"));
    release.set_value();
    await(std::move(validation));

    ASSERT_EQ(cart().lines().size(), 2);
    EXPECT_EQ(controller->cartController().selectedLine(), cart().lines().at(1));
    EXPECT_TRUE(cart().lines().at(1)->isUnconfirmed);
    EXPECT_FALSE(cart().serverTotals().grandTotal);
    EXPECT_FALSE(controller->isValidated());
}

TEST_F(POSTransactionsControllerTest, ValidationFailuresGoThroughTheErrorPolicy)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    // This fault breaks the connection instead of answering with a status, and the error policy
    // shows it as the no-internet popup. A 400 with an errorMessage, used below, becomes an error
    // dialog that has the service's text as its title.
    service.fault("POST", kDraftPath, FakeService::Fault{std::nullopt, std::chrono::milliseconds(0), true});
    await(controller->validate());
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_FALSE(loaded()->isValidating());
    EXPECT_EQ(cart().lines().size(), 1);

    // The broken connection would otherwise stay in force and hide the reply that is set up next.
    service.clearFaults();
    service.onJson("POST", kDraftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Price list closed"}}, 400);
    await(controller->validate());
    EXPECT_TRUE(errorTitles().contains(QStringLiteral("Price list closed")));
}

// Validation on change asks the service only where it may answer or must be asked: a till known to
// be offline keeps its own arithmetic without a word, while the validate button still says why it
// cannot. Offline the service is out of reach, as for a till.
TEST_F(POSTransactionsControllerTest, ACartChangeIsValidatedOnlyWhereTheServiceCanBeAsked)
{
    // `drafts` and `popups` are the numbers of new requests and new no-internet popups that the
    // cart change alone may cause. Both are measured as differences, since the service and the
    // presenter keep counting across the cases.
    struct Case
    {
        const char *name;
        bool online;
        bool forceOnline;
        qsizetype drafts;
        size_t popups;
    };
    for (const Case &c : {Case{"online", true, false, 1, 0}, Case{"offline", false, false, 0, 0},
                          Case{"offline, held to online work", false, true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        profile.validateOnChange = true;
        profile.forceOnlineMode = c.forceOnline;
        storeProfile(*till->manager, profile);
        // Each case starts online with a sale validated through the change that add() causes, so
        // that the mark and the totals are there to be lost. The flag is moved to the case's value
        // after that.
        online.set(true);
        service.clearFaults();
        service.onJson("POST", kDraftPath, draftReply({draftLine("PARA-500", 1, 100)}));
        controller = make(till->session);
        await(controller->loadMasterDataFromCache());
        add(QStringLiteral("PARA-500"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->isValidated(); }, TestTime::limit(5000)));
        confirmAnswer = false;
        online.set(c.online);
        if (!c.online)
            service.fault("POST", kDraftPath, FakeService::Fault{std::nullopt, std::chrono::milliseconds(0), true});
        const qsizetype draftsBefore = service.requestsTo("POST", kDraftPath).size();
        const size_t popupsBefore = presenter.noInternetPopups.size();

        ServiceConfiguration::eventBus().fire(ValidateTransaction{});
        QCoreApplication::processEvents();
        // Online the sale ends validated again; offline the mark goes and stays gone. Comparing
        // with c.online covers both, and waiting for isValidating() to end keeps the counts below
        // from being read halfway.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded()->isValidating() && controller->isValidated() == c.online; }, TestTime::limit(5000)));
        EXPECT_EQ(service.requestsTo("POST", kDraftPath).size() - draftsBefore, c.drafts);
        EXPECT_EQ(presenter.noInternetPopups.size() - popupsBefore, c.popups);
        EXPECT_EQ(cart().serverTotals().grandTotal.has_value(), c.online);
        EXPECT_EQ(cart().lines().size(), 1);

        // The explicit call adds exactly one popup in both offline cases: 0 becomes 1 for the
        // plain till, and 1 becomes 2 for the one held to online work.
        if (!c.online) {
            await(controller->validate());
            EXPECT_EQ(presenter.noInternetPopups.size() - popupsBefore, c.popups + 1);
        }
    }
}

TEST_F(POSTransactionsControllerTest, CheckoutRefusesWhatMayNotBeRecorded)
{
    struct Case
    {
        const char *name;
        // Runs after checkout has started with one item of 100 and before createTransaction(). It
        // enters the payment and, where needed, the discount, the caps or the supervisor's
        // refusal.
        std::function<void(POSTransactionsControllerTest &)> arrange;
        QString message;
        QStringList codes;
        bool partialPayment = false;
    };
    const QString capped = QStringLiteral("The discount exceeds the maximum allowed: %1 Egyptian Pound");
    // In the first case 120 and -20 add up to 100, the exact total, so a check of the sum alone
    // would let it through; each line has to be looked at. In the second, a single cent above the
    // total is enough to be refused.
    const std::vector<Case> cases{
        {"negative line", [](auto &t) { t.pay(120, -20); }, QStringLiteral("Invalid amount"), {}},
        {"paid more than the total", [](auto &t) { t.pay(t.cart().grandTotal() + 0.01); }, QStringLiteral("Invalid amount"), {}},
        {"short paid", [](auto &t) { t.pay(60); }, QStringLiteral("The paid amount is less than the total."), {}},
        {"beyond the credit",
         [](auto &t) {
             // Paying 60 of 100 leaves 40 unpaid, which is more than any of the figures in this
             // balance. The case sets partialPayment, as without it the sale would be refused for
             // being short paid before the credit mattered.
             t.loaded()->values().setCustomerBalance({0, 30, 30});
             t.pay(60);
         },
         QStringLiteral("The unpaid amount exceeds the customer's available credit."),
         {},
         true},
        {"discount above the cap, code refused",
         [](auto &t) {
             // 30 % of 100 is a discount of 30, above the cap of 10 (the smaller of 10 % and 50).
             // The payment of 70 is exact, so the discount is the one thing left to refuse.
             t.cart().setDiscountPercent(30);
             t.supervisorApproves = false;
             t.pay(70);
         },
         capped.arg("10.00"),
         {Controller::discountFeature}},
        {"above the approved discount, code refused",
         [](auto &t) {
             // A discount approved earlier raises the limit: the message names 20.00 and not
             // 10.00. The 30 asked for is above that as well, so the code is requested again.
             t.sale().approvedDiscount = 20;
             t.cart().setDiscountPercent(30);
             t.supervisorApproves = false;
             t.pay(70);
         },
         capped.arg("20.00"),
         {Controller::discountFeature}},
        {"no percentage cap, the amount caps",
         [](auto &t) {
             // A negative percentage counts as no maximum, so the amount of 12 is the cap, and the
             // message names it.
             t.sale().maxGrandTotalDiscountPercentage = -5;
             t.sale().maxGrandTotalDiscountAmount = 12;
             t.cart().setDiscountPercent(30);
             t.supervisorApproves = false;
             t.pay(70);
         },
         capped.arg("12.00"),
         {Controller::discountFeature}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        profile = tillProfile();
        profile.allowPartialPayment = c.partialPayment;
        // The old controller points into the old till's manager, so it goes before the till is
        // replaced. The new till has an empty store, which is why the item is saved again, and why
        // synced() can be expected to be empty in every case.
        controller.reset();
        till = std::make_unique<Till>(profile, QList<POSCustomerPtr>{profile.defaultCustomer});
        await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({itemInGroup(QStringLiteral("PARA-500"))}));
        controller = make(till->session);
        presenter.errorDialogs.clear();
        codesAsked.clear();
        supervisorApproves = true;
        checkoutOneItem();
        c.arrange(*this);
        await(controller->createTransaction());
        EXPECT_EQ(errorTitles(), QStringList{c.message});
        EXPECT_EQ(codesAsked, c.codes);
        // A refusal leaves the sale in checkout, where the cashier can correct the amounts, and
        // nothing is stored.
        EXPECT_TRUE(sale().stateAs<POSTransactionCheckoutState>());
        EXPECT_TRUE(synced().isEmpty());
    }
}

TEST_F(POSTransactionsControllerTest, TheDiscountCapIsTheSmallerOfTheCapsSet)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    const double total = cart().total();
    ASSERT_GT(total, 0);
    struct Case
    {
        double percent;
        double amount;
        double cap;
    };
    // A percentage of 0 or less sets no maximum: the amount alone caps, or nothing does.
    for (const Case c : {Case{10, 0, total / 10}, Case{10, total, total / 10}, Case{10, total / 20, total / 20},
                         Case{0, 30, 30}, Case{-5, 30, 30}, Case{0, 0, 0}, Case{-5, 0, 0}}) {
        sale().maxGrandTotalDiscountPercentage = c.percent;
        sale().maxGrandTotalDiscountAmount = c.amount;
        // With a total of 100 the cases give: 10 % and no amount, 10; 10 % and 100, 10; 10 % and
        // 5, 5; no percentage and 30, 30. An amount of 0 sets no cap of its own, and with neither
        // set the function returns 0. The result is rounded to cents.
        EXPECT_DOUBLE_EQ(controller->getMaxDiscount(), std::round(c.cap * 100) / 100) << c.percent << " " << c.amount;
    }
}

TEST_F(POSTransactionsControllerTest, ADiscountAboveTheCapPassesWithTheSupervisorsCodeOnce)
{
    checkoutOneItem();
    // A discount of 30 against a cap of 10. With the code given, the sale goes through in one
    // call: the approved amount is kept on the sale, and the bypass mark is carried both in the
    // stored transaction and in the request, so the service is told that its cap was lifted.
    cart().setDiscountPercent(30);
    pay(cart().grandTotal());
    await(controller->createTransaction());
    EXPECT_EQ(codesAsked, QStringList{Controller::discountFeature});
    EXPECT_EQ(sale().approvedDiscount, 30);
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->transaction.bypassGrandTotalDiscountValidations, true);
    const auto sent = service.requestsTo("POST", kDraftPath).back().json().toObject();
    EXPECT_TRUE(sent.value("bypassGrandTotalDiscountValidations").toBool());
}

TEST_F(POSTransactionsControllerTest, ADiscountedSaleIsPaidAtTheCentsItShows)
{
    POSItem cheap = itemInGroup(QStringLiteral("CHEAP"));
    cheap.priceListRate = 12.35;
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({cheap}));
    serveCatalogue(profile, {cheap});
    // 10 % off 12.35 is 1.235: the total shown is 11.12.
    struct Case
    {
        const char *name;
        double paid;
        QString refusal;
    } const cases[] = {
        {"a cent short", 11.11, QStringLiteral("The paid amount is less than the total.")},
        {"a cent over", 11.13, QStringLiteral("Invalid amount")},
        {"the total shown", 11.12, QString()},
    };
    checkoutOneItem(QStringLiteral("CHEAP"));
    cart().setDiscountPercent(10);
    ASSERT_EQ(asFixed(cart().grandTotal()), QStringLiteral("11.12"));
    // The refused cases come first because they leave the sale in checkout and the next payment
    // can be tried on it. The accepted case must stay last, since it records the sale.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presenter.errorDialogs.clear();
        pay(c.paid);
        await(controller->createTransaction());
        EXPECT_EQ(errorTitles(), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal});
    }
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->transaction.grandTotal, 11.12);
    // The recorded discount is what makes the shown figures add up: 12.35 less 11.12 is 1.23.
    // Rounding 1.235 on its own could give 1.24, and the record would then be a cent out against
    // its total.
    EXPECT_EQ(submitted->transaction.grandTotalDiscountValue, 1.23);
    EXPECT_EQ(submitted->transaction.changeAmount, 0);
}

TEST_F(POSTransactionsControllerTest, AnInvalidAmountSaysWhatIsWrongWithIt)
{
    checkoutOneItem();
    const double total = cart().grandTotal();
    struct Case
    {
        const char *name;
        // With a total of 100, the second case pays 101 and expects both figures in the details,
        // 101.00 and 100.00. The title is the same in both cases, so the details are what tells
        // the cashier which rule was broken.
        double cash;
        double card;
        QString details;
    } const cases[] = {
        {"below zero", -5, 0, QStringLiteral("An amount entered is below zero.")},
        {"above the total", total + 1, 0,
         QStringLiteral("The amounts entered, %1, are more than the total of %2.").arg(asFixed(total + 1), asFixed(total))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presenter.errorDialogs.clear();
        pay(c.cash, c.card);
        await(controller->createTransaction());
        ASSERT_EQ(presenter.errorDialogs.size(), 1U);
        EXPECT_EQ(presenter.errorDialogs.front().title, QStringLiteral("Invalid amount"));
        EXPECT_EQ(presenter.errorDialogs.front().details, c.details);
        EXPECT_TRUE(synced().isEmpty());
    }
}

TEST_F(POSTransactionsControllerTest, TheDiscountASupervisorApprovedInTheDialogIsNotAskedForAgain)
{
    // Lets a supervisor approve a larger discount in the dialog. The changed profile is stored and
    // a new controller made, since the one from SetUp() belongs to the earlier settings.
    profile.allowSupervisorToBypassInvoiceGrandTotalDiscount = true;
    storeProfile(*till->manager, profile);
    controller = make(till->session);
    await(controller->loadMasterDataFromCache());
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("PARA-500"));
    controller->startCheckout();
    ASSERT_EQ(cart().total(), 300);
    // The cap is 10 % of 300; 50 of 300 is 16.666… %, whose two-decimal form would come back as 50.01.
    POSDiscountDetailsState dialog(sale(), {cart().total(), QStringLiteral("EGP"), true, controller->getMaxDiscount()}, model, presenter);
    // 50 is above the cap of 30, so saving asks for the supervisor's code. createTransaction()
    // later meets a discount of exactly the approved 50 and does not ask again. If the amount were
    // kept as 16.67 %, it would come back as 50.01, a cent above the approval.
    dialog.amountEdited(QStringLiteral("50"));
    dialog.amountFinished();
    ASSERT_TRUE(await(dialog.onSave()));
    EXPECT_EQ(codesAsked, QStringList{POSDiscountDetailsState::featureCode});
    EXPECT_EQ(cart().discountValue(), 50);

    pay(cart().grandTotal());
    await(controller->createTransaction());
    EXPECT_EQ(codesAsked, QStringList{POSDiscountDetailsState::featureCode}) << "asked once, in the dialog";
    EXPECT_TRUE(errorTitles().isEmpty());
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->transaction.grandTotal, 250);
    EXPECT_EQ(submitted->transaction.grandTotalDiscountValue, 50);
}

// The screen goes (a sign-out, a route replaced) while the till asks something; the answer comes
// afterwards. Nothing of the gone controller runs: no error, no sale stored or sent, the session's
// sale left as it was.
TEST_F(POSTransactionsControllerTest, AnAnswerAfterTheControllerIsGoneRunsNothingOfIt)
{
    profile.itemGroupsRestrictedInReturn = {LocalizedObject(QStringLiteral("Restricted"), QStringLiteral("Restricted"))};
    storeProfile(*till->manager, profile);
    using Test = POSTransactionsControllerTest;
    struct Case
    {
        const char *name;
        QString type;
        QString item;
        std::function<void(Test &)> arrange;
        // Starts the operation that asks and returns its task. The task is held by the test and
        // not by the controller, so it can still be finished after the controller is gone.
        std::function<QCoro::Task<>(Test &)> ask;
        bool answer;
    };
    const auto create = [](Test &t) { return t.controller->createTransaction(); };
    const auto discountAboveTheCap = [](Test &t) {
        t.cart().setDiscountPercent(30);
        t.pay(70);
    };
    // The amount is not the point here: the restricted group makes the till ask for a supervisor
    // before the return is recorded, which is the moment the case needs.
    const auto restrictedReturn = [](Test &t) { t.pay(10); };
    // A reprint needs a submitted sale whose receipt has already printed, so this arrangement goes
    // through a complete sale first. Its answers come at once because heldAnswer is set after the
    // arrangement.
    const auto submitted = [](Test &t) {
        t.pay(t.cart().grandTotal());
        await(t.controller->createTransaction());
        EXPECT_TRUE(t.sale().stateAs<POSTransactionSubmittedState>());
    };
    const std::vector<Case> cases{
        {"supervisor code for the discount, given", QStringLiteral("Sales"), QStringLiteral("PARA-500"), discountAboveTheCap, create, true},
        {"supervisor code for the discount, refused", QStringLiteral("Sales"), QStringLiteral("PARA-500"), discountAboveTheCap, create, false},
        {"supervisor code for a restricted return, given", QStringLiteral("Returns"), QStringLiteral("SYRUP"), restrictedReturn, create, true},
        {"supervisor code for a restricted return, refused", QStringLiteral("Returns"), QStringLiteral("SYRUP"), restrictedReturn, create, false},
        {"supervisor code for a reprint, refused", QStringLiteral("Sales"), QStringLiteral("PARA-500"), submitted,
         [](Test &t) { return t.controller->printReceipt(); }, false},
        {"clear the sale, proceed", QStringLiteral("Sales"), QStringLiteral("PARA-500"), [](Test &) {},
         [](Test &t) { return t.controller->clearCurrentTransactionAndReload(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller = make(till->session, c.type);
        checkoutOneItem(c.item);
        c.arrange(*this);
        // Whatever the arrangement asked or reported is dropped, so the wait below can look for
        // exactly one open question or code.
        presenter.errorDialogs.clear();
        codesAsked.clear();
        questions.clear();
        const auto stored = [this] {
            const auto repository = await(till->manager->databaseController().getPOSTransactionRepository());
            return await(repository->getShiftTransactions(QStringLiteral("SHIFT-1"))).size();
        };
        const qsizetype storedBefore = stored();
        // Counts just the requests marked as submissions, because validations post to the same
        // path and would blur the comparison.
        const auto submissions = [this] {
            return std::ranges::count_if(service.requestsTo("POST", kDraftPath),
                                         [](const auto &request) { return request.json().toObject().value("isSubmit").toBool(); });
        };
        const auto submittedBefore = submissions();
        // Holding the pointer keeps the sale alive, so its identity and its line count can still
        // be compared after the controller has been destroyed.
        const POSCustomerTransactionPtr saleBefore = till->session->currentTransaction();
        const qsizetype linesBefore = saleBefore->cart()->lines().size();
        heldAnswer = std::make_shared<QPromise<bool>>();
        heldAnswer->start();

        QCoro::Task<> asking = c.ask(*this);
        ASSERT_TRUE(QTest::qWaitFor([&] { return codesAsked.size() + questions.size() == 1; }, TestTime::limit(5000)));
        // The controller is destroyed while its coroutine is suspended on the answer. The answer
        // is then given and the task awaited to its end, so the code after the suspension point
        // does run, without a controller behind it. It must notice this and leave before touching
        // any member.
        controller.reset();
        heldAnswer->addResult(c.answer);
        heldAnswer->finish();
        await(std::move(asking));
        QCoreApplication::processEvents();

        EXPECT_TRUE(presenter.errorDialogs.empty()) << errorTitles().join(u' ').toStdString();
        EXPECT_EQ(stored(), storedBefore);
        EXPECT_EQ(submissions(), submittedBefore);
        EXPECT_EQ(till->session->currentTransaction(), saleBefore);
        EXPECT_EQ(saleBefore->cart()->lines().size(), linesBefore);
        // The held answer is dropped so that the next arrangement gets immediate answers. The
        // cases share one session, so its sale is replaced too; otherwise the next case would
        // start with this one's lines.
        heldAnswer.reset();
        till->session->resetCurrentTransaction();
    }
}

TEST_F(POSTransactionsControllerTest, ARestrictedReturnNeedsTheSupervisor)
{
    profile.itemGroupsRestrictedInReturn = {LocalizedObject(QStringLiteral("Restricted"), QStringLiteral("Restricted"))};
    storeProfile(*till->manager, profile);
    controller = make(till->session, QStringLiteral("Returns"));
    checkoutOneItem(QStringLiteral("SYRUP"));
    // The refusal ends the return with its own message. The approval is asked for under
    // discountFeature, the same feature as a discount above the cap, so codesAsked alone does not
    // tell the two apart.
    supervisorApproves = false;
    pay(10);
    await(controller->createTransaction());
    EXPECT_EQ(errorTitles(), QStringList{QStringLiteral("Returning this item needs a supervisor's approval.")});
    EXPECT_EQ(codesAsked, QStringList{Controller::discountFeature});
}

// The profile allows cash in returns but not card: a return by items offers cash alone, and a card
// refund never leaves the till, however its line got there.
TEST_F(POSTransactionsControllerTest, AReturnByItemsIsRefundedOnlyByTheMethodsAllowedInReturns)
{
    controller = make(till->session, QStringLiteral("Returns"));
    checkoutOneItem();
    QStringList offered;
    for (const LocalizedObject &line : loaded()->paymentLines()->lines())
        offered << line.id.value_or(QString());
    EXPECT_EQ(offered, QStringList{QStringLiteral("Cash")});

    // Puts a card line in by hand, past the list offered for returns, to show that
    // createTransaction() checks the methods itself and does not rely on what the screen offered.
    loaded()->paymentLines()->setLines({LocalizedObject(QStringLiteral("Cash"), QStringLiteral("Cash")),
                                        LocalizedObject(QStringLiteral("Card"), QStringLiteral("Card"))});
    loaded()->paymentLines()->setAmount(1, cart().grandTotal());
    await(controller->createTransaction());
    EXPECT_EQ(errorTitles(), QStringList{QStringLiteral("Card cannot be used to refund a return.")});
    EXPECT_FALSE(sale().stateAs<POSTransactionCreatedState>());
    // Validations may already have posted drafts to this path, so requests as such are allowed.
    // What must not be there is a last request marked as a submission.
    EXPECT_TRUE(service.requestsTo("POST", kDraftPath).empty() || !service.requestsTo("POST", kDraftPath).back().json().toObject().value("isSubmit").toBool());
}

// The service answers a return in negative amounts; the till keeps, sends, stores and counts it in
// positive ones, and the service takes it by either way in.
TEST_F(POSTransactionsControllerTest, AReturnIsKeptSentStoredAndSyncedInPositiveAmounts)
{
    // Takes the sales that arrive through the sync and keeps each body under its local id, so the
    // queued return can be compared with the one submitted directly.
    SyncLedger sync;
    sync.install(service);
    controller = make(till->session, QStringLiteral("Returns"));
    checkoutOneItem();
    await(controller->validate());
    ASSERT_TRUE(controller->isValidated()) << errorTitles().join(u' ').toStdString();
    // The quantity and rate are checked right after a validation, as that is where a negative
    // figure from the service would enter the cart. From there it would spread to the request, the
    // stored record and the closing figures checked further down.
    EXPECT_EQ(cart().lines().first()->enteredQuantity(), 1);
    EXPECT_EQ(cart().lines().first()->enteredRate(), 100);
    EXPECT_EQ(cart().grandTotal(), 100);
    pay(100);
    await(controller->createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionSubmittedState>()) << errorTitles().join(u' ').toStdString();
    const QJsonObject sent = service.requestsTo("POST", kDraftPath).back().json().toObject();
    EXPECT_TRUE(sent.value("isReturn").toBool());
    EXPECT_EQ(sent.value("items").toArray().at(0).toObject().value("quantity").toDouble(), 1);
    EXPECT_EQ(sent.value("items").toArray().at(0).toObject().value("rate").toDouble(), 100);
    EXPECT_EQ(sent.value("payments").toArray().at(0).toObject().value("paidAmount").toDouble(), 100);
    EXPECT_EQ(sent.value("changeAmount").toDouble(), 0);

    // Offline, the next return waits for the sync, which the service takes as it took the first.
    await(controller->startNewTransaction());
    online.set(false);
    add(QStringLiteral("VIT-C"));
    controller->startCheckout();
    pay(100);
    await(controller->createTransaction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.recorded().size() == 1; }, TestTime::limit(15000)));
    const QJsonObject queued = QJsonDocument::fromJson(sync.recorded().begin()->second).object();
    EXPECT_TRUE(queued.value("isReturn").toBool());
    EXPECT_EQ(queued.value("items").toArray().at(0).toObject().value("quantity").toDouble(), 1);
    EXPECT_EQ(queued.value("changeAmount").toDouble(), 0);

    // Both refunds leave the drawer; both items come back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return synced().size() == 2; }, TestTime::limit(15000)));
    const QList<POSTransaction> returns = synced();
    for (const POSTransaction &stored : returns) {
        EXPECT_EQ(stored.grandTotal, 100);
        EXPECT_EQ(stored.changeAmount, 0);
    }
    // The sign is applied when totals are drawn up and not in the records: two returns stored at
    // 100 each give -200 in cash, and one item in each gives -2 sold. A record stored in negative
    // amounts would be turned round here.
    EXPECT_EQ(expectedPaymentMethodClosingAmount(returns, QStringLiteral("Cash")), -200);
    EXPECT_EQ(totalSoldItems(returns), -2);
}

TEST_F(POSTransactionsControllerTest, AnOnlineSaleIsStoredSubmittedAndPrintedOnce)
{
    checkoutOneItem();
    pay(cart().grandTotal());
    controller->notes = QStringLiteral("gift");
    await(controller->createTransaction());

    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->transaction.changeAmount, 0);
    EXPECT_EQ(submitted->transaction.deviceId, QStringLiteral("DEVICE-1"));
    EXPECT_EQ(submitted->transaction.notes, QStringLiteral("gift"));
    // The receipt prints as part of completing the sale, so the count is already 1 and any later
    // printReceipt() is a reprint that needs the supervisor.
    EXPECT_EQ(submitted->printCount(), 1);
    EXPECT_EQ(printDialogs, 1);
    ASSERT_EQ(synced().size(), 1);
    const auto sent = service.requestsTo("POST", kDraftPath).back().json().toObject();
    EXPECT_TRUE(sent.value("isSubmit").toBool());
    // The local id links the request to the stored transaction, so both are known to be the same
    // sale.
    EXPECT_EQ(sent.value("localId").toString(), synced().first().posTransactionId);
    EXPECT_TRUE(controller->syncController().unsyncedCount() == 0);

    // With the code refused, the attempt ends in an error and the count stays at 1. With the code
    // given it becomes 2. Both attempts asked, which is why the reprint feature is listed twice.
    supervisorApproves = false;
    await(controller->printReceipt());
    EXPECT_EQ(errorTitles(), QStringList{QStringLiteral("The receipt was already printed.")});
    EXPECT_EQ(submitted->printCount(), 1);
    supervisorApproves = true;
    await(controller->printReceipt());
    EXPECT_EQ(submitted->printCount(), 2);
    EXPECT_EQ(codesAsked, (QStringList{Controller::reprintFeature, Controller::reprintFeature}));
}

// A second print while the receipt prints (Ctrl+P pressed again) is no reprint without the code.
TEST_F(POSTransactionsControllerTest, APrintWhileTheReceiptPrintsPrintsNothingMore)
{
    checkoutOneItem();
    pay(cart().grandTotal());
    await(controller->createTransaction());
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);

    *printHeld = true;
    // The automatic receipt made the count 1, so the reprint's open dialog makes it 2. The second
    // call comes while that dialog is held: it returns without a dialog, a code or a change to the
    // count. The hold is lifted before either task is awaited, since awaiting a held print would
    // not end.
    auto reprint = controller->printReceipt();
    ASSERT_TRUE(TestTime::waitUntil([&] { return printDialogs == 2; }, 5000, [&] { return QString::number(printDialogs); }));
    auto again = controller->printReceipt();
    *printHeld = false;
    await(std::move(reprint));
    await(std::move(again));
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(submitted->printCount(), 2);
    EXPECT_EQ(codesAsked, QStringList{Controller::reprintFeature});
}

// A refusal is no sale: nothing of it stays on the till, the cart is editable again with the reason
// said, and once corrected it is created anew under a new local id.
TEST_F(POSTransactionsControllerTest, ARefusedSaleIsTakenBackAndCreatedAnewOnceCorrected)
{
    checkoutOneItem();
    pay(cart().grandTotal());
    // A 400 is a definite refusal, unlike the 500 used in later tests, after which the sale may
    // have been received and is kept. Here the sale goes back to checkout and leaves no stored
    // record.
    service.onJson("POST", kDraftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, 400);
    await(controller->createTransaction());
    const QString refused = service.requestsTo("POST", kDraftPath).back().json().toObject().value("localId").toString();
    EXPECT_FALSE(sale().isRecorded());
    EXPECT_TRUE(sale().stateAs<POSTransactionCheckoutState>());
    EXPECT_TRUE(sale().inCheckout());
    // The service's text is wrapped in U+2068 and U+2069, the Unicode isolate marks. They keep a
    // message in another writing direction from reordering the sentence around it, so the expected
    // string has to contain them.
    EXPECT_EQ(sale().sendNotice(),
              QStringLiteral("The service refused this sale (\u2068Stock closed\u2069). Nothing was sold: correct it and create it again, "
                             "or start a new sale to give it up."));
    EXPECT_TRUE(failed().isEmpty());
    EXPECT_TRUE(neverSynced().isEmpty());
    EXPECT_EQ(printDialogs, 0);

    DraftInvoiceDesk::install(service);
    await(controller->createTransaction());
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    // The corrected sale is a different sale to the service, so it must not reuse the local id of
    // the refused one.
    EXPECT_NE(submitted->transaction.posTransactionId, refused);
    EXPECT_EQ(submitted->printCount(), 1);
    EXPECT_TRUE(sale().sendNotice().isEmpty());
    EXPECT_EQ(synced().size(), 1);
}

TEST_F(POSTransactionsControllerTest, AnUnsentForceOnlineSaleIsNotDroppedSilently)
{
    profile.forceOnlineMode = true;
    storeProfile(*till->manager, profile);
    checkoutOneItem();
    pay(cart().grandTotal());
    // A 500 does not say whether the sale was taken. With forceOnlineMode on, the sale stays in
    // the created state, stored but not sent, until it is submitted again or the cashier agrees to
    // leave it.
    service.fault("POST", kDraftPath, FakeService::Fault{500});
    await(controller->createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());

    confirmAnswer = false;
    EXPECT_FALSE(await(controller->startNewTransaction()));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The last sale was stored but not sent. Start a new sale anyway?")});
    EXPECT_TRUE(sale().stateAs<POSTransactionCreatedState>());

    controller->onPOSKey(release(Qt::Key_N, Qt::AltModifier));
    QTest::qWait(20);
    EXPECT_TRUE(sale().stateAs<POSTransactionCreatedState>());

    // Leaving the screen and reloading are ways out too.
    EXPECT_FALSE(await(controller->canPopScreen()));
    await(controller->reloadMasterData());
    EXPECT_TRUE(sale().stateAs<POSTransactionCreatedState>());
    EXPECT_TRUE(downloads.isEmpty());
    // Four ways out, four questions: startNewTransaction(), Alt+N, canPopScreen() and
    // reloadMasterData(). Each was answered "no", so the sale is still there and no download
    // began. A new way to leave the sale should ask as well and be counted here.
    EXPECT_EQ(questions.size(), 4);
    confirmAnswer = true;
    EXPECT_TRUE(await(controller->canPopScreen()));
    EXPECT_FALSE(sale().stateAs<POSTransactionCreatedState>());
}

// Asked whether to leave a sale whose answer never came, the question goes once the answer comes:
// the sale is sent, and the way out it was asked for is open without a word that it will be sent.
TEST_F(POSTransactionsControllerTest, TheUnsentSaleQuestionGoesWhenTheAnswerComesMeanwhile)
{
    profile.forceOnlineMode = true;
    storeProfile(*till->manager, profile);
    checkoutOneItem();
    pay(cart().grandTotal());
    service.fault("POST", kDraftPath, FakeService::Fault{500});
    await(controller->createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());
    // The id is read now because the sale is replaced before the check on the toast that would
    // have named it.
    const QString id = *sale().stateAs<POSTransactionCreatedState>()->transaction.posTransactionId;

    // Replaces the 500 with a good answer that takes 300 ms, which leaves the question time to
    // open while the submission is still running.
    FakeService::Fault slow;
    slow.delay = std::chrono::milliseconds(300);
    service.fault("POST", kDraftPath, slow);
    startDetached(controller->submitAndComplete(), makeLogger(QStringLiteral("test")));
    leaveQuestionsOpen = true;
    bool left = false;
    // The controller and the result are passed as parameters and not captured. The lambda is a
    // temporary that is gone at the end of this statement, while its coroutine goes on; captures
    // would go with the lambda, but parameters are kept in the coroutine's own frame.
    startDetached([](Controller *asked, bool &answer) -> QCoro::Task<> { answer = co_await asked->startNewTransaction(); }(controller.get(), left),
                  makeLogger(QStringLiteral("test")));
    // No wait is needed, because the detached coroutine runs up to its first suspension straight
    // away and the question is recorded before that point.
    EXPECT_EQ(questions, QStringList{QStringLiteral("The last sale was stored but not sent. Start a new sale anyway?")});
    // Nobody answers the question: it ends when the submission completes and its scope is
    // destroyed. The callback then returns false, yet startNewTransaction() must report true,
    // since there is no longer an unsent sale to hold it back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return left; }, TestTime::limit(10000)));
    EXPECT_FALSE(sale().isRecorded()) << "a new sale";
    EXPECT_FALSE(presenter.toasts.contains(POSTexts::text(QStringLiteral("unsent_sale_left"), {StringExtensions::isolated(id)})));
    EXPECT_EQ(synced().size(), 1);
}

TEST_F(POSTransactionsControllerTest, AnOfflineSaleIsLeftToTheSync)
{
    checkoutOneItem();
    pay(cart().grandTotal());
    // Going offline with a filled cart asks whether to clear it. "No" keeps the sale that is about
    // to be recorded, and the short wait lets that question pass first.
    confirmAnswer = false;
    online.set(false);
    QTest::qWait(20);
    await(controller->createTransaction());
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->transaction.balanceAfter, 0);
    // Nothing is posted to the draft path, yet the sale counts as submitted and its receipt is
    // printed at once. Delivery is checked separately, on the path of the sync.
    EXPECT_TRUE(service.requestsTo("POST", kDraftPath).empty());
    EXPECT_EQ(submitted->printCount(), 1);
    // The sync runs at once after an offline sale and delivers it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.requestsTo("POST", "/api/pos/sync").empty(); }, TestTime::limit(10000)));
    await(controller->syncController().whenIdle());
    EXPECT_EQ(service.requestsTo("POST", "/api/pos/sync").size(), 1u);
    EXPECT_TRUE(neverSynced().isEmpty());
}

TEST_F(POSTransactionsControllerTest, EmptyingTheCartDuringCheckoutReturnsToTheLoadedSale)
{
    // The second round starts from a cleared sale and repeats everything, which shows that the way
    // back from checkout also works on a sale that replaced another.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        checkoutOneItem();
        ASSERT_TRUE(sale().stateAs<POSTransactionCheckoutState>());
        controller->cartController().setSelectedLine(cart().lines().first());
        controller->deleteCartLine();
        // Compares the exact type, because a sale in checkout also answers to
        // POSMasterDataLoadedState and loaded() would be non-null either way. The state changes
        // through an event after the deletion, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return typeid(*sale().state()) == typeid(POSMasterDataLoadedState); }, TestTime::limit(5000)))
            << typeid(*sale().state()).name();
        EXPECT_FALSE(sale().inCheckout());
        controller->clearTransaction();
    }
}

TEST_F(POSTransactionsControllerTest, ShortcutsRunOnTheirExactKeysOnRelease)
{
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));
    const auto isCheckout = [this] { return typeid(*sale().state()) == typeid(POSTransactionCheckoutState); };

    // Three near misses that must be reported as not handled: one modifier too many, a press
    // instead of a release, and an auto-repeated release. The return value tells the caller
    // whether the key was taken.
    EXPECT_FALSE(controller->onPOSKey(release(Qt::Key_C, Qt::AltModifier | Qt::ControlModifier)));
    EXPECT_FALSE(controller->onPOSKey(QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier)));
    EXPECT_FALSE(controller->onPOSKey(release(Qt::Key_C, Qt::AltModifier, true)));
    EXPECT_FALSE(isCheckout());

    // Shift+Alt+C records only in checkout.
    pay(cart().grandTotal());
    // Handled, so true, but without effect outside checkout. The amount is already paid in full,
    // so the state is the one thing that keeps the sale from being recorded.
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier)));
    QTest::qWait(50);
    EXPECT_TRUE(synced().isEmpty());

    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_C, Qt::AltModifier)));
    EXPECT_TRUE(isCheckout());
    controller->cartController().setSelectedLine(cart().lines().first());
    EXPECT_TRUE(controller->disableBackButton());
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_Escape, Qt::ControlModifier)));
    EXPECT_FALSE(isCheckout());
    EXPECT_FALSE(controller->cartController().selectedLine());

    add(QStringLiteral("VIT-C"));
    const CartLinePtr second = cart().lines().at(1);
    controller->cartController().setSelectedLine(second);
    // Deletes the selected line and leaves none selected. The second press is still taken as a
    // shortcut, but finds nothing to delete, so the other line stays.
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_Delete)));
    EXPECT_EQ(cart().lines().size(), 1);
    EXPECT_FALSE(cart().lines().contains(second));
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_Delete)));
    EXPECT_EQ(cart().lines().size(), 1);

    int focusRequests = 0;
    QObject::connect(controller.get(), &Controller::itemListFocusRequested, [&] { ++focusRequests; });
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_I, Qt::ControlModifier)));
    EXPECT_EQ(focusRequests, 1);

    int discountEditors = 0;
    QObject::connect(controller.get(), &Controller::discountEditorRequested, [&] { ++discountEditors; });
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_D, Qt::AltModifier)));
    EXPECT_EQ(discountEditors, 1);

    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_C, Qt::AltModifier)));
    pay(cart().grandTotal());
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier)));
    const auto printed = [this] {
        const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
        return submitted && submitted->printCount() == 1;
    };
    // The key handler returns before the sale is complete, so the test waits for the submitted
    // state together with the first receipt.
    ASSERT_TRUE(QTest::qWaitFor(printed, TestTime::limit(10000))) << typeid(*sale().state()).name();
    EXPECT_EQ(synced().size(), 1);

    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_N, Qt::AltModifier)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cart().lines().isEmpty(); }, TestTime::limit(5000)));
    // On the new, empty sale the key is taken but no editor is requested, so the count stays at 1.
    EXPECT_TRUE(controller->onPOSKey(release(Qt::Key_D, Qt::AltModifier)));
    EXPECT_EQ(discountEditors, 1);
}

TEST_F(POSTransactionsControllerTest, AutoAddTakesTheOnlyResultOfAFirstPage)
{
    await(controller->loadMasterDataFromCache());
    const auto items = await(till->manager->databaseController().getPOSItemRepository());
    const SearchItemResult only{*await(items->tryGetById(QStringLiteral("PARA-500"))), std::nullopt};
    // Ignored because auto-add is not enabled yet. The second call is enabled but has an offset of
    // 20, so its single result belongs to a later page and does not mean that the search had one
    // match. Both calls leave the cart empty.
    controller->autoAddItemToCart({only}, 0);
    controller->autoAddEnabled = true;
    controller->autoAddItemToCart({only}, 20);
    QTest::qWait(50);
    EXPECT_TRUE(cart().lines().isEmpty());
    controller->searchText = QStringLiteral("para");
    // Enabled, first page and a single result: the item is added without a tap. The search text is
    // cleared as well, which leaves the field ready for the next scan.
    controller->autoAddItemToCart({only}, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1; }, TestTime::limit(10000)));
    EXPECT_TRUE(controller->searchText.isEmpty());
}

namespace {

// A draft service that prices what it is sent: each line at its own rate, no taxes, and the sales
// it was asked to submit.
struct EchoDraftService
{
    void install(FakeService &service)
    {
        // The handler captures this object, so it must live for as long as the service may still
        // receive drafts. It answers every draft, submission or not, with a total computed from
        // the lines sent: 2 at 90 and 1 at 20 come back as 200.
        service.handle("POST", kDraftPath, [this](const FakeService::Request &request) {
            const QJsonObject sent = request.json().toObject();
            QJsonArray lines;
            double total = 0;
            for (const QJsonValue &value : sent.value("items").toArray()) {
                const QJsonObject item = value.toObject();
                const double quantity = item.value("quantity").toDouble();
                const double rate = item.value("rate").toDouble();
                total += quantity * rate;
                QJsonObject line = draftLine(item.value("id").toString(), quantity, rate);
                line.insert("unitOfMeasurement", item.value("uom"));
                // If the request had no batch, the value is undefined, and inserting an undefined
                // value into a QJsonObject removes the key. The reply then has no batch either,
                // instead of an empty one.
                line.insert("batchNumber", item.value("batchNumber"));
                lines.append(line);
            }
            // Starts from the fixed reply and replaces its totals. The taxes must be emptied too,
            // or the 20 of VAT would no longer fit a grand total equal to the sum of the lines.
            // `data` is a copy, so it has to be inserted again after the changes.
            QJsonObject reply = draftReply(lines);
            QJsonObject data = reply.value("data").toObject();
            data.insert("netTotal", total);
            data.insert("itemsTotal", total);
            data.insert("grandTotal", total);
            data.insert("taxes", QJsonArray());
            reply.insert("data", data);
            // The handler and submissions() may run on different threads, so both take the lock
            // before touching the list. submissions() returns a copy, which the test can read
            // after the lock is released.
            const std::lock_guard lock(mutex);
            if (sent.value("isSubmit").toBool())
                submitted.push_back(sent);
            return FakeService::Response{200, QJsonDocument(reply).toJson(QJsonDocument::Compact)};
        });
    }

    std::vector<QJsonObject> submissions()
    {
        const std::lock_guard lock(mutex);
        return submitted;
    }

    std::mutex mutex;
    std::vector<QJsonObject> submitted;
};

// Indexes the payments by method so that checks do not depend on their order. If a method occurred
// twice, the later amount would replace the earlier one.
QJsonObject payments(const QJsonArray &list)
{
    QJsonObject byMethod;
    for (const QJsonValue &payment : list)
        byMethod.insert(payment.toObject().value("paymentMethod").toString(), payment.toObject().value("paidAmount"));
    return byMethod;
}

} // namespace

TEST_F(POSTransactionsControllerTest, ASaleOnlineAndASaleOfflineEachReachTheServiceOnce)
{
    // This till downloads the service's own catalogue rather than the fixture's.
    ASSERT_TRUE(PosRoutes::install(service));
    SyncLedger ledger;
    ledger.install(service);
    EchoDraftService drafts;
    // Installed after the general routes so that drafts are answered by the echo, whose totals
    // follow the rates downloaded from the catalogue.
    drafts.install(service);

    // A shift opened with the service, the profile's master data downloaded into a new store.
    QTemporaryDir storeFolder;
    POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, storeFolder.path());
    auto client = std::make_shared<POSClient>(makeLogger(QStringLiteral("test")), model);
    POSOpenShiftInputModel opening{kProfile, QStringLiteral("2026-12-14T08:00:00.000Z"), {}};
    const auto opened = await(client->openShift(opening));
    ASSERT_TRUE(opened.isSuccess && opened.data);
    POSOpenShift shift = openShift();
    // The shift is stored on the till under the id the service gave it, so the session opened from
    // the store and the sales made in it belong to a shift the service knows.
    shift.openShiftId = opened.data->openShiftId;
    await(await(manager.databaseController().getPOSShiftRepository())->createShift(kUser, shift));
    MasterDataController download(kProfile, client, std::make_shared<POSCacheClient>(manager.databaseController()),
                                  UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
                                  []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); });
    await(download.load());
    const POSSessionPtr session = await(manager.ensureSessionOpened()).value();
    controller.reset();
    // The sales go through this manager's sync and store. The fixture's add(), synced(), failed()
    // and neverSynced() work on the till's store, so the rest of this test avoids them and reads
    // its own repository.
    controller = make(session, QStringLiteral("Sales"), &manager);
    await(controller->loadMasterDataFromCache());
    ASSERT_TRUE(loaded());
    const auto items = await(manager.databaseController().getPOSItemRepository());
    // Nothing here calls validate(): the validation follows from the cart changes, and this waits
    // until it has finished.
    const auto validated = [this] {
        return QTest::qWaitFor([&] { return controller->isValidated() && !loaded()->isValidating(); }, TestTime::limit(5000));
    };

    await(controller->addOrReplaceItem(SearchItemResult{*await(items->tryGetById(QStringLiteral("PARA-500"))),
                                                        QMap<QString, QString>{{QStringLiteral("batchNumber"), QStringLiteral("B-2025-01")}}}));
    await(controller->addOrReplaceItem(SearchItemResult{*await(items->tryGetById(QStringLiteral("WATER-1L"))), std::nullopt}));
    ASSERT_TRUE(validated());
    ASSERT_EQ(cart().lines().size(), 2);
    const double paraRate = cart().lines().at(0)->enteredRate();
    const double waterRate = cart().lines().at(1)->enteredRate();
    controller->startCheckout();
    const double onlineTotal = cart().grandTotal();
    // Splits the payment, 5 in cash and the rest by card, so that both methods can be found in the
    // submitted body.
    pay(5, onlineTotal - 5);
    await(controller->createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionSubmittedState>());

    // The second sale while the service is unreachable.
    confirmAnswer = false;
    online.set(false);
    QTest::qWait(20);
    controller->clearTransaction();
    await(controller->addOrReplaceItem(SearchItemResult{*await(items->tryGetById(QStringLiteral("WATER-1L"))), std::nullopt}));
    QTest::qWait(50);
    controller->startCheckout();
    pay(cart().grandTotal());
    await(controller->createTransaction());
    const auto offline = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(offline);
    const QString offlineId = offline->transaction.posTransactionId.value();

    // Coming back online is what starts the delivery of the queued sale. The test then waits for
    // the sync to be idle, so that a second arrival of the same sale would be counted below.
    online.set(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger.recorded().empty(); }, TestTime::limit(10000)));
    await(controller->syncController().whenIdle());

    const auto submissions = drafts.submissions();
    // One submission on the draft path, although two sales were made: the offline one arrived
    // through the sync. The two bodies are checked against the rates read from the cart before
    // checkout.
    ASSERT_EQ(submissions.size(), 1u);
    const QJsonObject online = submissions.front();
    const QJsonArray onlineItems = online.value("items").toArray();
    ASSERT_EQ(onlineItems.size(), 2);
    EXPECT_EQ(onlineItems.at(0).toObject().value("id").toString(), "PARA-500");
    EXPECT_EQ(onlineItems.at(0).toObject().value("batchNumber").toString(), "B-2025-01");
    EXPECT_EQ(onlineItems.at(0).toObject().value("rate").toDouble(), paraRate);
    EXPECT_EQ(onlineItems.at(1).toObject().value("id").toString(), "WATER-1L");
    EXPECT_EQ(onlineItems.at(1).toObject().value("rate").toDouble(), waterRate);
    const QJsonObject onlinePayments = payments(online.value("payments").toArray());
    EXPECT_EQ(onlinePayments.value("Cash").toDouble(), 5);
    EXPECT_NEAR(onlinePayments.value("Card").toDouble(), onlineTotal - 5, 0.005);

    const auto recorded = ledger.recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.begin()->first, offlineId);
    // Counts arrivals and not records, because the ledger keeps a repeated sale once and a second
    // delivery would not show in recorded().
    EXPECT_EQ(ledger.arrivals().at(offlineId), 1);
    EXPECT_FALSE(recorded.contains(online.value("localId").toString()));
    const QJsonObject queued = QJsonDocument::fromJson(recorded.begin()->second).object();
    const QJsonArray queuedItems = queued.value("items").toArray();
    ASSERT_EQ(queuedItems.size(), 1);
    EXPECT_EQ(queuedItems.at(0).toObject().value("id").toString(), "WATER-1L");
    EXPECT_EQ(queuedItems.at(0).toObject().value("rate").toDouble(), waterRate);
    EXPECT_EQ(payments(queued.value("payments").toArray()).value("Cash").toDouble(), offline->transaction.grandTotal);
    // The manager is local to this test while the controller is a fixture member, so the
    // controller has to be destroyed before the manager goes out of scope.
    controller.reset();
}

TEST_F(POSTransactionsControllerTest, ARecordedSaleStaysAsRecordedAndItsRetryAndReceiptUseTheRecord)
{
    profile.forceOnlineMode = true;
    storeProfile(*till->manager, profile);
    checkoutOneItem();
    pay(cart().grandTotal());
    service.fault("POST", kDraftPath, FakeService::Fault{500});
    await(controller->createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionCreatedState>());
    EXPECT_EQ(sale().sendNotice(), QStringLiteral("The service did not answer. The sale may have been received. Submit sends it again "
                                                  "under the same number, and the service keeps it once."));
    const size_t sent = service.requestsTo("POST", kDraftPath).size();

    // From here on each way of altering a sale is tried on one that is already recorded: adding,
    // checkout, discount, a change event and a validation. The state, the line count and the
    // number of requests must all stay as they were.
    add(QStringLiteral("VIT-C"));
    controller->startCheckout();
    controller->onDiscountTap();
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
    await(controller->validate());
    QCoreApplication::processEvents();
    EXPECT_EQ(cart().lines().size(), 1);
    EXPECT_FALSE(sale().stateAs<POSTransactionCheckoutState>());
    EXPECT_TRUE(sale().stateAs<POSTransactionCreatedState>());
    EXPECT_EQ(service.requestsTo("POST", kDraftPath).size(), sent);
    EXPECT_TRUE(presenter.toasts.contains(QStringLiteral("This sale is already recorded. Start a new sale to change it.")));

    // A line changed behind the screen's back reaches neither the service nor the receipt.
    cart().lines().first()->setEnteredQuantity(9);
    service.clearFaults();
    // Sends the sale again after the failure. The body and the receipt are built from the record
    // made at creation, so the quantity is still 1, although the cart line now says 9.
    await(controller->submitAndComplete());
    const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
    ASSERT_TRUE(submitted);
    const QJsonObject retry = service.requestsTo("POST", kDraftPath).back().json().toObject();
    EXPECT_TRUE(retry.value("isSubmit").toBool());
    EXPECT_EQ(retry.value("items").toArray().at(0).toObject().value("quantity").toDouble(), 1);
    ASSERT_EQ(submitted->recorded.receipt.lines.size(), 1);
    EXPECT_EQ(submitted->recorded.receipt.lines.first().enteredQuantity, 1);
    EXPECT_EQ(submitted->printCount(), 1);
    EXPECT_TRUE(sale().sendNotice().isEmpty());
}

TEST_F(POSTransactionsControllerTest, AReplyNeverReachesACartChangedWhileItWasAppliedNorAnotherSale)
{
    // Quantity 7 at rate 1 is far from the line's own 1 at 100, so any part of this reply that
    // reached a line would be noticed.
    QJsonObject reply = draftReply({draftLine("PARA-500", 7, 1)});
    QJsonObject data = reply.value("data").toObject();
    data.insert("additionalDiscountPercent", 5);
    reply.insert("data", data);
    struct Case
    {
        const char *name;
        std::function<void()> change;
        // The first line's quantity and the sale's lines after the change.
        double quantity;
        // For a joined line the expected values are 1 and 2. For a repeated scan they are 2 and 1,
        // since the quantity grows in place. For a new sale they are 1 and 0, as the old line is
        // untouched and the new sale is empty.
        qsizetype lines;
    };
    const auto items = await(till->manager->databaseController().getPOSItemRepository());
    const POSItem vitamin = *await(items->tryGetById(QStringLiteral("VIT-C")));
    const POSItem paracetamol = *await(items->tryGetById(QStringLiteral("PARA-500")));
    // A scan of the same item adds to its line in place; its own cart-changed event comes after.
    const std::vector<Case> cases{
        {"a line joined", [&] { cart().addCartLine(CartLine::fromItem({}, profile.currency, vitamin, 1)); }, 1, 2},
        {"the same item was scanned", [&] { cart().addCartLine(CartLine::fromItem({}, profile.currency, paracetamol, 1)); }, 2, 1},
        {"a new sale started", [&] { controller->clearTransaction(); }, 1, 0},
    };
    await(controller->loadMasterDataFromCache());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller->clearTransaction();
        add(QStringLiteral("PARA-500"));
        const CartLinePtr line = cart().lines().first();
        service.onJson("POST", kDraftPath, reply);
        // The change lands once the reply is being applied, while its lines are read from the store.
        bool changed = false;
        // The change runs inside the cart's own signal, in the middle of validate(). std::exchange
        // lets the first signal through and turns later ones away, including those the change
        // itself causes, which would otherwise run it again without end.
        const QMetaObject::Connection hook = QObject::connect(&cart(), &POSCart::changed, [&] {
            if (!std::exchange(changed, true))
                c.change();
        });
        const POSCustomerTransaction *asked = &sale();
        await(controller->validate());
        // The hook refers to locals of this loop round and must not outlive it.
        // ASSERT_TRUE(changed) then confirms that the signal did come; without it the case would
        // pass without having tested anything.
        QObject::disconnect(hook);
        ASSERT_TRUE(changed);
        EXPECT_EQ(line->enteredQuantity(), c.quantity);
        EXPECT_FALSE(cart().serverTotals().grandTotal);
        EXPECT_FALSE(controller->isValidated());
        ASSERT_EQ(cart().lines().size(), c.lines);
        // In the first two cases the sale is the same and its first line must be the same object
        // as before. In the third the sale was replaced, and the new one must not have taken the
        // draft id from a reply meant for the other.
        if (&sale() == asked)
            EXPECT_EQ(cart().lines().first(), line);
        else
            EXPECT_FALSE(sale().invoiceId);
    }
}

TEST_F(POSTransactionsControllerTest, NoSaleIsRecordedWithATrackedLineLackingItsBatchAndTheLineIsNamed)
{
    POSItem batched = itemInGroup(QStringLiteral("BATCHED"));
    batched.isBatchRequired = true;
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({batched}));
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("PARA-500"));

    // Ctrl+Escape leaves the editor as its cancel does: the waiting line goes with it.
    add(QStringLiteral("BATCHED"));
    ASSERT_EQ(cart().lines().size(), 2);
    controller->onPOSKey(release(Qt::Key_Escape, Qt::ControlModifier));
    EXPECT_EQ(cart().lines().size(), 1);
    EXPECT_FALSE(controller->cartController().selectedLine());

    // A line left waiting is neither validated nor recorded.
    add(QStringLiteral("BATCHED"));
    controller->cartController().setSelectedLine(nullptr);
    const size_t before = service.requestsTo("POST", kDraftPath).size();
    await(controller->validate());
    EXPECT_EQ(service.requestsTo("POST", kDraftPath).size(), before);
    EXPECT_TRUE(cart().lines().at(1)->isUnconfirmed);
    controller->startCheckout();
    pay(cart().grandTotal());
    await(controller->createTransaction());
    EXPECT_FALSE(sale().stateAs<POSTransactionCreatedState>());
    EXPECT_TRUE(errorTitles().contains(QStringLiteral("Line 2 (BATCHED title) needs its batch number.")));
    EXPECT_TRUE(neverSynced().isEmpty());
    EXPECT_TRUE(failed().isEmpty());
}

TEST_F(POSTransactionsControllerTest, TheMaximumPerSaleOutlivesAValidationAndANewSaleShowsTheCustomersCredit)
{
    POSItem capped = itemInGroup(QStringLiteral("CAPPED"));
    // The limit is known from the stored item and is not part of the draft reply. A validation
    // that rebuilt the line from the reply alone would lose it, and the increase tried below would
    // pass unasked.
    capped.maxAllowedQtyPerTransaction = 1;
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({capped}));
    await(model.updateFeatures({FeatureOutputModel{POSCartController::maxQuantityFeature, QStringLiteral("Max"),
                                                   TOTPOutputModel{QStringLiteral("KEY"), 30, true}}}));
    await(controller->loadMasterDataFromCache());
    add(QStringLiteral("CAPPED"));
    service.onJson("POST", kDraftPath, draftReply({draftLine("CAPPED", 1, 100)}));
    await(controller->validate());
    ASSERT_TRUE(controller->isValidated());

    supervisorApproves = false;
    // Going from 1 to 2 would exceed the limit of 1, so a code is asked for under
    // maxQuantityFeature. It is refused, and the quantity stays at 1.
    await(controller->cartController().increaseLineQuantity(cart().lines().first()));
    EXPECT_EQ(codesAsked, QStringList{POSCartController::maxQuantityFeature});
    EXPECT_EQ(cart().lines().first()->enteredQuantity(), 1);

    // The balance is blanked first, so the figures seen after the new sale starts must have been
    // fetched again and cannot be left over. They arrive after startNewTransaction() has returned,
    // hence the wait on the credit limit.
    loaded()->values().setCustomerBalance({});
    EXPECT_TRUE(await(controller->startNewTransaction()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded()->values().customerBalance().creditLimit == 500; }, TestTime::limit(10000)));
    EXPECT_EQ(loaded()->values().customerBalance().availableCredit, 379.5);
}
