/*
 * Runs the cart controller against the current sale of a till and a small store of items, batches,
 * serials and units. A test adds an item by reading it back from the store and handing it to the
 * controller as a search result, then looks at the cart lines, the notices kept by the fake
 * presenter, the number of code prompts and the number of validation requests. The store must be
 * filled and a customer chosen before the first add. Validation requests arrive through the event
 * loop, so they are counted only after it has run. Returns are tested with a second controller on
 * the same session, so both work on one cart.
 */
#include "pos_v3/controllers/pos_cart_controller.h"

#include "app_model.h"
#include "configuration/service_configuration.h"
#include "in_memory_credential_store.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"

#include <QTest>

#include <future>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// The stock of 100 is far above any quantity used here, so a refusal comes from a cap, a unit or a
// batch and not from the item's own stock. The title is built from the code because the notices
// quote it, as in "CAPPED title".
POSItem itemInUnit(const QString &code, const QString &unit = QStringLiteral("Box"))
{
    POSItem item(code, code + QStringLiteral(" title"));
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.priceListRate = 10;
    item.quantity = 100;
    item.defaultUOM = unit;
    return item;
}

// A till with a chosen customer and a small catalogue: a capped item, a batch item with expiring
// and open-ended batches, a serial item, and an item sold by a whole-number unit.
class POSCartControllerTest : public CleanPreferences
{
protected:
    // The customer is set last but before any test body runs, since an add without one is refused.
    // A test that needs another starting point changes it itself.
    void SetUp() override
    {
        CleanPreferences::SetUp();
        useEnglish();
        // Registers the feature for going over the maximum with a one-time code, so that passing
        // an item's cap leads to the prompt set just below.
        await(appModel.updateFeatures({FeatureOutputModel{POSCartController::maxQuantityFeature, QStringLiteral("Max"),
                                                          TOTPOutputModel{QStringLiteral("KEY"), 30, true}}}));
        // Plays the supervisor: it counts each request and answers with the flag as it stands at
        // that moment, so a test can refuse one attempt and approve the next.
        appModel.setOneTimeCodePrompt([this](const FeatureOutputModel &) -> QCoro::Task<bool> {
            ++codePrompts;
            co_return supervisorApproves;
        });
        POSItem capped = itemInUnit(QStringLiteral("CAPPED"));
        // Five pieces are allowed without a code; the sixth is the first that needs one.
        capped.maxAllowedQtyPerTransaction = 5;
        POSItem batched = itemInUnit(QStringLiteral("BATCHED"));
        batched.isBatchRequired = true;
        POSItem open = itemInUnit(QStringLiteral("OPEN"));
        open.isBatchRequired = true;
        POSItem serial = itemInUnit(QStringLiteral("SERIAL"));
        serial.isSerialRequired = true;
        // Three batches of one item, holding 5, 3 and 2, let a test tell stock counted per batch
        // from stock counted per item.
        POSItem twin = itemInUnit(QStringLiteral("TWIN"));
        twin.isBatchRequired = true;
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        await(items->saveItems({capped, batched, open, serial, twin, itemInUnit(QStringLiteral("STRIP"), QStringLiteral("Strip")),
                                itemInUnit(QStringLiteral("LOOSE"), QStringLiteral("Gram"))}));
        // The last number is what the batch holds. Expiry dates are stored with a time, while a
        // cart line is expected to carry the date alone: "2030-01-31 00:00:00" becomes
        // "2030-01-31".
        await(items->saveBatches({POSBatch{QStringLiteral("B-2030"), std::nullopt, QStringLiteral("2030-01-31 00:00:00"), QStringLiteral("BATCHED"), 5},
                                  POSBatch{QStringLiteral("B-OPEN"), std::nullopt, std::nullopt, QStringLiteral("OPEN"), 3},
                                  POSBatch{QStringLiteral("T-A"), std::nullopt, QStringLiteral("2030-01-31 00:00:00"), QStringLiteral("TWIN"), 5},
                                  POSBatch{QStringLiteral("T-B"), std::nullopt, QStringLiteral("2031-01-31 00:00:00"), QStringLiteral("TWIN"), 3},
                                  POSBatch{QStringLiteral("T-OPEN"), std::nullopt, std::nullopt, QStringLiteral("TWIN"), 2}}));
        // Both serials are Active, which makes them available to a sale. The return test adds a
        // Delivered one for the opposite case.
        await(items->saveSerials({POSSerial{QStringLiteral("SN-1"), QStringLiteral("SERIAL"), std::nullopt, QStringLiteral("Active")},
                                  POSSerial{QStringLiteral("SN-2"), QStringLiteral("SERIAL"), std::nullopt, QStringLiteral("Active")}}));
        const auto lookups = await(till.manager->databaseController().getLookupsRepository());
        // The flag says whether the unit is sold in whole numbers: 1.5 Strip is refused, 1.5 Gram
        // is accepted.
        await(lookups->saveUOM({UOMEntity{QStringLiteral("Strip"), true, {}, {}, {}}, UOMEntity{QStringLiteral("Gram"), false, {}, {}, {}}}));
        sale().setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
        // The listener captures the fixture, so its id is kept for TearDown to cancel it. The
        // counter moves when the event is delivered, not when it is fired.
        validations = ServiceConfiguration::eventBus().listen<ValidateTransaction>([this](const ValidateTransaction &) { ++validated; });
    }

    void TearDown() override
    {
        // The bus is reached through a static call and is not owned by the fixture, so a listener
        // left on it would write to a destroyed object during a later test.
        ServiceConfiguration::eventBus().cancel(validations);
        CleanPreferences::TearDown();
    }

    POSCustomerTransaction &sale() { return *till.session->currentTransaction(); }
    // A reference to the cart's own list, which changes with every add or removal. Copy the size
    // or the line pointer when a value from before a step is needed.
    const QList<CartLinePtr> &lines() { return sale().cart()->lines(); }

    // The result is dereferenced without a check, so the code must have been saved first. The map
    // names what the search matched on, for example batchNumber with B-2030; nullopt means the
    // item was found without a batch or serial.
    SearchItemResult found(const QString &code, std::optional<QMap<QString, QString>> matched = std::nullopt)
    {
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        return SearchItemResult{*await(items->tryGetById(code)), std::move(matched)};
    }

    // Waits until the controller has finished, so the cart and the notices can be checked on the
    // next line. Validation requests still need deliveredValidations().
    void add(const QString &code, std::optional<QMap<QString, QString>> matched = std::nullopt)
    {
        await(controller.addOrReplaceItem(found(code, std::move(matched))));
    }

    // Events are delivered once the firing step is over.
    int deliveredValidations()
    {
        // Runs the queued deliveries before reading the counter. The result is a running total
        // since SetUp, so tests compare it with an earlier total and not with zero.
        QCoreApplication::processEvents();
        return validated;
    }

    // Declaration order matters here: the controller is built from the till's session, the model
    // and the presenter, so they must come before it. They are also destroyed after it.
    Till till;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    bool online = true;
    // The lambda reads the flag when it is called, not when the controller is built.
    POSCartController controller{till.session, appModel, presenter, [this] { return online; }};
    int codePrompts = 0;
    bool supervisorApproves = true;
    int validated = 0;
    EventBus::ListenerId validations = 0;
};

} // namespace

TEST_F(POSCartControllerTest, AnItemIsAddedOnlyOnlineWhenRequiredAndOnlyForAChosenCustomer)
{
    POSProfileData required = profileData();
    required.forceOnlineMode = true;
    Till onlineOnly(required);
    // The customer is chosen first, so that the missing connection is the one thing left that can
    // refuse the add.
    onlineOnly.session->currentTransaction()->setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
    POSCartController strict(onlineOnly.session, appModel, presenter, [] { return false; });
    // The item is read from the fixture's till, while the cart it would go into belongs to the
    // other one.
    await(strict.addOrReplaceItem(found(QStringLiteral("CAPPED"))));
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_FALSE(onlineOnly.session->currentTransaction()->cart()->isNotEmpty());

    sale().setCustomer(nullptr);
    add(QStringLiteral("CAPPED"));
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("Select a customer first.")});
    EXPECT_TRUE(lines().isEmpty());
    // A refused add must not ask for validation either, so the total is still zero.
    EXPECT_EQ(deliveredValidations(), 0);

    sale().setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
    add(QStringLiteral("CAPPED"));
    ASSERT_EQ(lines().size(), 1);
    // An item without batch or serial needs nothing more from the user: its line is confirmed at
    // once and one validation is requested.
    EXPECT_FALSE(lines()[0]->isUnconfirmed);
    // Line numbers count from zero, while messages to the user count from one.
    EXPECT_EQ(lines()[0]->lineNumber, 0);
    EXPECT_EQ(lines()[0]->lineTaxes.size(), 1);
    // The name is set apart by direction isolates, so it reads the same inside an Arabic sentence.
    EXPECT_EQ(presenter.toasts.last(), QStringLiteral("\u2068CAPPED title\u2069 was added to the cart."));
    EXPECT_EQ(deliveredValidations(), 1);
}

TEST_F(POSCartControllerTest, TheMaximumPerSaleAsksTheSupervisorOnlyOnceItIsReached)
{
    // Repeated adds of the same item raise one line's quantity instead of making new lines.
    // Reaching 5 of 5 is still within the cap, so no code is asked for.
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("CAPPED"));
    EXPECT_EQ(codePrompts, 0);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0]->enteredQuantity(), 5);

    supervisorApproves = false;
    // The sixth piece prompts once. The refusal leaves the line at 5 instead of taking the item
    // off.
    add(QStringLiteral("CAPPED"));
    EXPECT_EQ(codePrompts, 1);
    EXPECT_EQ(lines()[0]->enteredQuantity(), 5);
    EXPECT_EQ(presenter.toasts.last(), QStringLiteral("Exceeded maximum allowed quantity: at most 5.0 in one sale."));

    supervisorApproves = true;
    // An earlier answer is not remembered: the next attempt prompts again, and this time the
    // approval lets the line go to 6, past the cap.
    add(QStringLiteral("CAPPED"));
    EXPECT_EQ(codePrompts, 2);
    EXPECT_EQ(lines()[0]->enteredQuantity(), 6);
}

TEST_F(POSCartControllerTest, SerialAndBatchFoundBySearchCompleteTheLineElseTheEditorAsksForThem)
{
    // The search matched the serial itself, so the line is complete: it is confirmed, it is
    // validated, and no line is selected for the editor.
    add(QStringLiteral("SERIAL"), QMap<QString, QString>{{QStringLiteral("serialNumber"), QStringLiteral("SN-1")}});
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0]->serialNumber, QStringLiteral("SN-1"));
    EXPECT_FALSE(lines()[0]->isUnconfirmed);
    EXPECT_EQ(controller.selectedLine(), nullptr);
    EXPECT_EQ(deliveredValidations(), 1);

    // Without a serial the item gets a line of its own and does not join the first. It stays
    // unconfirmed and becomes the selected line, and the validation total stays at 1 until the
    // serial is entered.
    add(QStringLiteral("SERIAL"));
    ASSERT_EQ(lines().size(), 2);
    EXPECT_FALSE(lines()[1]->serialNumber);
    EXPECT_TRUE(lines()[1]->isUnconfirmed);
    EXPECT_EQ(controller.selectedLine(), lines()[1]);
    EXPECT_EQ(deliveredValidations(), 1);

    add(QStringLiteral("BATCHED"), QMap<QString, QString>{{QStringLiteral("batchNumber"), QStringLiteral("B-2030")}});
    EXPECT_EQ(lines().last()->batchNumber, QStringLiteral("B-2030"));
    EXPECT_EQ(lines().last()->expiryDate, QStringLiteral("2030-01-31"));
    // A batch without an expiry date completes the line as well, and the line's date stays unset.
    add(QStringLiteral("OPEN"), QMap<QString, QString>{{QStringLiteral("batchNumber"), QStringLiteral("B-OPEN")}});
    EXPECT_EQ(lines().last()->batchNumber, QStringLiteral("B-OPEN"));
    EXPECT_FALSE(lines().last()->expiryDate);

    // A serial already on a line is refused whole.
    const qsizetype before = lines().size();
    add(QStringLiteral("SERIAL"), QMap<QString, QString>{{QStringLiteral("serialNumber"), QStringLiteral("SN-1")}});
    EXPECT_EQ(lines().size(), before);
    // The duplicate is reported in an error dialog, not as a toast, and the cart keeps its size.
    ASSERT_EQ(presenter.errorDialogs.size(), 1u);
    EXPECT_EQ(presenter.errorDialogs[0].title, QStringLiteral("The serial number SN-1 is already in the cart."));
}

TEST_F(POSCartControllerTest, ALineAwaitingItsBatchDropsTheServicesTotalsWithoutAskingForValidation)
{
    add(QStringLiteral("CAPPED"));
    EXPECT_EQ(deliveredValidations(), 1);
    // Puts totals on the cart as if the service had already answered for the first line.
    sale().cart()->setServerTotals({90, 95, 99, 5});
    // The new line waits for its batch, so no validation is requested and no fresh answer will
    // come. The old totals no longer match the cart and have to go.
    add(QStringLiteral("BATCHED"));
    EXPECT_EQ(deliveredValidations(), 1);
    const POSCart::ServerTotals &server = sale().cart()->serverTotals();
    // Fails if even one of the four service figures is left behind.
    EXPECT_FALSE(server.netTotal || server.total || server.grandTotal || server.totalTaxes);
    // With those figures gone, the grand total is worked out from the cart itself.
    EXPECT_EQ(sale().cart()->grandTotal(), sale().cart()->total() - sale().cart()->discountValue());
}

TEST_F(POSCartControllerTest, AQuantityTheUnitOrTheBatchCannotTakeIsRefusedAndTheLineKeepsItsQuantity)
{
    add(QStringLiteral("STRIP"));
    const CartLinePtr strip = lines().front();
    // Sets the quantity directly, as the editor does before the check. The second argument of
    // checkQuantity is the quantity to go back to on refusal, here 1.
    strip->setEnteredQuantity(1.5);
    const int before = deliveredValidations();
    await(controller.checkQuantity(strip, 1.0));
    EXPECT_EQ(presenter.toasts.last(), QStringLiteral("This unit must be sold in whole numbers."));
    EXPECT_EQ(strip->enteredQuantity(), 1);
    EXPECT_EQ(deliveredValidations(), before);

    add(QStringLiteral("LOOSE"));
    const CartLinePtr loose = lines().last();
    loose->setEnteredQuantity(1.5);
    await(controller.checkQuantity(loose, 1.0));
    EXPECT_EQ(loose->enteredQuantity(), 1.5);
    // Two more than before: one for adding LOOSE and one for the accepted 1.5.
    EXPECT_EQ(deliveredValidations(), before + 2);

    // The open batch holds 3.
    add(QStringLiteral("OPEN"), QMap<QString, QString>{{QStringLiteral("batchNumber"), QStringLiteral("B-OPEN")}});
    const CartLinePtr open = lines().last();
    // The line starts at 1, so two steps reach the 3 the batch holds. The third would make 4: it
    // returns the reason and changes nothing.
    EXPECT_EQ(await(controller.increaseLineQuantity(open)), std::nullopt);
    EXPECT_EQ(await(controller.increaseLineQuantity(open)), std::nullopt);
    EXPECT_EQ(await(controller.increaseLineQuantity(open)), QStringLiteral("The quantity is more than the batch holds (3.0)."));
    EXPECT_EQ(open->enteredQuantity(), 3);

    // Down to nothing: the line goes.
    controller.setSelectedLine(strip);
    // Going from 1 to 0 removes the line and counts as success, so no message is returned. The
    // selection is cleared too, as it would otherwise point to a line no longer in the cart. The
    // local pointer keeps the line available for the check.
    EXPECT_EQ(await(controller.decreaseLineQuantity(strip)), std::nullopt);
    EXPECT_FALSE(lines().contains(strip));
    EXPECT_EQ(controller.selectedLine(), nullptr);
}

TEST_F(POSCartControllerTest, BatchesAndSerialsEnteredInTheEditorAreChecked)
{
    add(QStringLiteral("BATCHED"));
    const CartLinePtr batched = lines().last();
    // In each row nullopt means the entry is accepted. NOPE matches no batch and stops at the
    // batch number, while 2030, a part of B-2030, gets as far as the expiry check. The accepted
    // row comes last because the checks after the loop read what it left on the line.
    struct Case
    {
        const char *name;
        QString batch;
        QString expiry;
        std::optional<QString> message;
    } const cases[] = {
        {"no batch", {}, {}, QStringLiteral("The batch number is required.")},
        {"unknown batch", QStringLiteral("NOPE"), QStringLiteral("2030"), QStringLiteral("The batch number is not valid.")},
        {"expiry left out", QStringLiteral("B-2030"), {}, QStringLiteral("The expiry date is required.")},
        {"part of the batch id", QStringLiteral("2030"), QStringLiteral("2030-01"), QStringLiteral("The expiry date is not valid.")},
        {"wrong expiry", QStringLiteral("B-2030"), QStringLiteral("2031"), QStringLiteral("The expiry date is not valid.")},
        {"valid", QStringLiteral("B-2030"), QStringLiteral("2030-01-31"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(await(controller.hasEnteredValidBatch(batched, QString(), c.batch, c.expiry)), c.message);
    }
    // The check does more than answer: an accepted entry is written to the line.
    EXPECT_EQ(batched->batchNumber, QStringLiteral("B-2030"));
    EXPECT_EQ(batched->expiryDate, QStringLiteral("2030-01-31"));

    add(QStringLiteral("SERIAL"), QMap<QString, QString>{{QStringLiteral("serialNumber"), QStringLiteral("SN-1")}});
    add(QStringLiteral("SERIAL"));
    const CartLinePtr serial = lines().last();
    QStringList offered;
    // SN-1 is already on a line of this cart, so SN-2 is all that remains to offer.
    for (const POSSerial &entry : await(controller.getAvailableSerials(QString(), QStringLiteral("SERIAL"), QString())))
        offered << entry.serialNumber;
    EXPECT_EQ(offered, QStringList{QStringLiteral("SN-2")});
    EXPECT_EQ(await(controller.hasEnterValidSerial(serial, QString(), QString())), QStringLiteral("The serial number is required."));
    // A serial used by another line is refused with the same words as an unknown one.
    EXPECT_EQ(await(controller.hasEnterValidSerial(serial, QStringLiteral("SN-1"), QString())),
              QStringLiteral("The serial number is not valid."));
    EXPECT_EQ(await(controller.hasEnterValidSerial(serial, QStringLiteral("SN-2"), QString())), std::nullopt);
    EXPECT_EQ(serial->serialNumber, QStringLiteral("SN-2"));
}

TEST_F(POSCartControllerTest, AReturnByItemsTakesBackOnlySoldSerialsAndIsNotHeldToABatchsStock)
{
    const auto items = await(till.manager->databaseController().getPOSItemRepository());
    // SN-1 and SN-2 are still for sale; SN-3 was sold in a batch this till has sold out.
    await(items->saveBatches({POSBatch{QStringLiteral("B-GONE"), std::nullopt, std::nullopt, QStringLiteral("SERIAL"), 0}}));
    await(items->saveSerials({POSSerial{QStringLiteral("SN-3"), QStringLiteral("SERIAL"), QStringLiteral("B-GONE"), QStringLiteral("Delivered")}}));
    // Shares the session, and so the cart, with the fixture's controller. The returns setting is
    // what makes their answers differ.
    POSCartController returns(till.session, appModel, presenter, [] { return true; });
    returns.setForReturns(true);
    const auto offered = [&](POSCartController &cart) {
        QStringList numbers;
        for (const POSSerial &entry : await(cart.getAvailableSerials(QString(), QStringLiteral("SERIAL"), QString())))
            numbers << entry.serialNumber;
        return numbers;
    };
    // The two lists have nothing in common: a return offers the delivered serial, a sale the
    // active ones.
    EXPECT_EQ(offered(returns), QStringList{QStringLiteral("SN-3")});
    EXPECT_EQ(offered(controller), (QStringList{QStringLiteral("SN-1"), QStringLiteral("SN-2")}));

    add(QStringLiteral("SERIAL"));
    const CartLinePtr serial = lines().last();
    // The accepted serial is last, so the line ends up with SN-3. A serial still for sale gets its
    // own message, apart from an unknown one.
    struct Case
    {
        const char *name;
        QString serial;
        std::optional<QString> message;
    } const cases[] = {
        {"still for sale", QStringLiteral("SN-1"), QStringLiteral("The serial number SN-1 is still for sale: only a sold one can be returned.")},
        {"unknown", QStringLiteral("SN-9"), QStringLiteral("The serial number is not valid.")},
        {"sold", QStringLiteral("SN-3"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(await(returns.hasEnterValidSerial(serial, c.serial, QString())), c.message);
    }
    EXPECT_EQ(serial->serialNumber, QStringLiteral("SN-3"));
    // The sold serial leads to its batch, though nothing of it is left to sell.
    EXPECT_EQ(await(returns.getBatch(QStringLiteral("SERIAL"), QStringLiteral("SN-3"))), QStringLiteral("B-GONE"));

    // Five strips come back to a batch that holds three: its stock bounds a sale, not a return.
    add(QStringLiteral("OPEN"), QMap<QString, QString>{{QStringLiteral("batchNumber"), QStringLiteral("B-OPEN")}});
    const CartLinePtr strips = lines().last();
    strips->setEnteredQuantity(5);
    // Same line, same batch and same quantity of 5 against a stock of 3: the return accepts it and
    // the sale refuses it.
    EXPECT_EQ(await(returns.hasEnteredValidBatch(strips, QString(), QStringLiteral("B-OPEN"), QString())), std::nullopt);
    EXPECT_EQ(await(controller.hasEnteredValidBatch(strips, QString(), QStringLiteral("B-OPEN"), QString())),
              QStringLiteral("The quantity is more than the batch holds (3.0)."));
}

// The line editor's controller goes (its screen left) while the store looks up a serial typed for a
// return: nothing of the gone controller is read, and the serial does not go on the line.
TEST_F(POSCartControllerTest, ASerialCheckedAsTheControllerGoesIsNotTaken)
{
    add(QStringLiteral("SERIAL"));
    const CartLinePtr line = lines().last();
    // Held by pointer so that the test can destroy the controller in the middle of a check.
    auto returns = std::make_unique<POSCartController>(till.session, appModel, presenter, [] { return true; });
    returns->setForReturns(true);
    // The store's worker is held until the controller has gone, so the check surely waits for it: on
    // a busy machine an idle worker may answer before the check would wait at all.
    std::promise<void> gone;
    auto database = await(till.manager->databaseController().database());
    // Occupies the store's worker until the gate opens, so the lookup made by the check has to
    // queue behind it. The future is shared because that kind can be copied along with the lambda.
    auto holding = database->run([gate = gone.get_future().share()](SqlConnection &) {
        gate.wait();
        return true;
    });
    // SN-1 was never sold: a return would ask the store why it is not offered.
    auto checking = returns->hasEnterValidSerial(line, QStringLiteral("SN-1"), QString());
    // The controller must go before the gate opens. The other way round, the lookup could finish
    // while the controller still exists and the test would prove nothing.
    returns.reset();
    gone.set_value();
    EXPECT_TRUE(await(std::move(holding)));
    // A living returns controller would say that SN-1 is still for sale. Once it has gone, the
    // check ends in the plain refusal.
    EXPECT_EQ(await(std::move(checking)), QStringLiteral("The serial number is not valid."));
    EXPECT_FALSE(line->serialNumber);
}

TEST_F(POSCartControllerTest, EachBatchHoldsItsOwnStockAndOneWithoutExpiryNeedsNone)
{
    const auto batch = [](const QString &id) { return QMap<QString, QString>{{QStringLiteral("batchNumber"), id}}; };
    add(QStringLiteral("TWIN"), batch(QStringLiteral("T-A")));
    const CartLinePtr a = lines().last();
    // Takes 4 of the 5 in T-A directly, leaving room for exactly one more step later on.
    a->setEnteredQuantity(4);
    add(QStringLiteral("TWIN"), batch(QStringLiteral("T-B")));
    const CartLinePtr b = lines().last();
    add(QStringLiteral("TWIN"), batch(QStringLiteral("T-OPEN")));
    const CartLinePtr open = lines().last();

    // 4 of the 5 of T-A do not count against the 3 of T-B.
    EXPECT_EQ(await(controller.increaseLineQuantity(b)), std::nullopt);
    EXPECT_EQ(await(controller.increaseLineQuantity(b)), std::nullopt);
    EXPECT_EQ(await(controller.increaseLineQuantity(b)), QStringLiteral("The quantity is more than the batch holds (3.0)."));
    EXPECT_EQ(b->enteredQuantity(), 3);
    EXPECT_EQ(await(controller.increaseLineQuantity(a)), std::nullopt);
    EXPECT_EQ(a->enteredQuantity(), 5);

    // Its siblings have expiry dates; the batch itself has none.
    EXPECT_EQ(await(controller.increaseLineQuantity(open)), std::nullopt);
    EXPECT_EQ(open->enteredQuantity(), 2);
    EXPECT_EQ(await(controller.hasEnteredValidBatch(open, QString(), QStringLiteral("T-OPEN"), QString())), std::nullopt);
    // The same line moved to T-A needs a date, because the rule follows the batch entered and not
    // the item.
    EXPECT_EQ(await(controller.hasEnteredValidBatch(open, QString(), QStringLiteral("T-A"), QString())),
              QStringLiteral("The expiry date is required."));
}

TEST_F(POSCartControllerTest, PlusAboveTheMaximumSaysWhyAsksTheSupervisorAndNamesTheLimit)
{
    add(QStringLiteral("CAPPED"));
    const CartLinePtr line = lines().first();
    // One from the add and four steps make 5, exactly the cap, so nothing has been asked yet.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(await(controller.increaseLineQuantity(line)), std::nullopt);
    EXPECT_EQ(codePrompts, 0);
    // Drops the notice from the add, so that the list below holds just what the next step says.
    presenter.toasts.clear();

    supervisorApproves = false;
    await(controller.increaseLineQuantity(line));
    EXPECT_EQ(codePrompts, 1);
    EXPECT_EQ(line->enteredQuantity(), 5);
    // The order counts: the reason is shown before the prompt, and the limit is named after the
    // refusal.
    EXPECT_EQ(presenter.toasts, (QStringList{QStringLiteral("More than 5.0 of CAPPED title in one sale needs a supervisor's code."),
                                             QStringLiteral("Exceeded maximum allowed quantity: at most 5.0 in one sale.")}));

    supervisorApproves = true;
    await(controller.increaseLineQuantity(line));
    EXPECT_EQ(codePrompts, 2);
    EXPECT_EQ(line->enteredQuantity(), 6);
}

TEST_F(POSCartControllerTest, ARecordedSaleRefusesEveryChangeAndSaysSo)
{
    add(QStringLiteral("CAPPED"));
    const CartLinePtr line = lines().first();
    sale().initFromProfile(profileData());
    const auto loaded = std::make_shared<POSMasterDataLoadedState>(std::make_shared<POSProfileData>(profileData()), sale().paymentLines());
    // This state marks the sale as recorded. It is derived from the loaded state, so that one is
    // built first; an empty transaction is enough for the lock.
    sale().setState(POSTransactionCreatedState::fromState(*loaded, POSTransaction()));
    const POSCustomerPtr customerBefore = sale().customer();
    presenter.toasts.clear();

    add(QStringLiteral("CAPPED"));
    await(controller.increaseLineQuantity(line));
    controller.removeLine(line);
    controller.setSelectedLine(line);
    // This change is made on the sale itself and not through the controller, and the customer must
    // still stay the same.
    sale().setCustomer(customer(QStringLiteral("C-2"), QStringLiteral("Omar")));

    EXPECT_EQ(lines(), QList<CartLinePtr>{line});
    EXPECT_EQ(line->enteredQuantity(), 1);
    EXPECT_EQ(controller.selectedLine(), nullptr);
    EXPECT_EQ(sale().customer(), customerBefore);
    // Four notices for five attempts, counted from the cleared list.
    EXPECT_EQ(presenter.toasts, QStringList(4, QStringLiteral("This sale is already recorded. Start a new sale to change it.")));
}

TEST_F(POSCartControllerTest, TheFirstTrackedLineLackingItsBatchOrSerialIsNamed)
{
    add(QStringLiteral("CAPPED"));
    // An item without batch or serial tracking is never reported as lacking one.
    EXPECT_EQ(POSCartController::missingBatchOrSerial(lines()), std::nullopt);
    add(QStringLiteral("SERIAL"));
    EXPECT_EQ(POSCartController::missingBatchOrSerial(lines()), QStringLiteral("Line 2 (SERIAL title) needs its serial number."));
    lines().last()->serialNumber = QStringLiteral("SN-1");
    add(QStringLiteral("BATCHED"));
    lines().last()->batchNumber = QString();
    EXPECT_EQ(POSCartController::missingBatchOrSerial(lines()), QStringLiteral("Line 3 (BATCHED title) needs its batch number."));
}
