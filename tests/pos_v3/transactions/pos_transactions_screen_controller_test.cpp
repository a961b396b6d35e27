/*
 * Drives the sales screen controller, and its returns variant, through whole sales against a fake
 * service, and checks what the screen would show at each step. A test usually calls load(), puts
 * items in the cart with add(), goes through startCheckout(), an optional validate() and
 * payInCash(), then records the sale with createTransaction() or createSale(). The screen moves
 * from LoadedState to CheckoutState and on to SubmittedState, or stops in CreatedState when the
 * service fails with a 500. Tests steer the surroundings through shared fixture members: online
 * for the connection, confirmAnswer for the cashier's reply and service for faults. What the
 * cashier was asked or told is read back from questions and presenter, so tests clear these just
 * before the step they check.
 */
#include "sales_screen_fixture.h"

#include "app_router.h"
#include "pos_v3/contracting/pos_contracting_screen_state.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/transactions/pos_features_buttons_controller.h"
#include "string_extensions.h"
#include "support/test_time.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Screen = POSTransactionsScreenController;

// Adds the two set-ups that several tests here share: a profile that forces online mode, and a
// sale whose creation failed with a 500. The first is part of the second, so a test needs to call
// just one of them.
class SalesScreen : public SalesScreenFixture
{
protected:
    // A validated sale of one item, recorded and then refused by the service: the created state.
    void forceOnline()
    {
        // Setting the field changes just the fixture's copy, and storeProfile() writes it through
        // the manager. Call this before load(), as the tests here do, so that the screen is loaded
        // with the flag already stored.
        profile.forceOnlineMode = true;
        POSSessionFixture::storeProfile(*till->manager, profile);
    }

    // Under forced online mode: the service recorded the sale, then answered 500.
    void recordASaleWhoseAnswerNeverCame()
    {
        forceOnline();
        load();
        add(QStringLiteral("PARA-500"));
        screen->startCheckout();
        await(controller().validate());
        payInCash();
        // The fault is put in place after validate() has finished, so that it strikes the creation
        // of the sale and not the steps leading up to it.
        FakeService::Fault failing;
        failing.status = 500;
        service.fault("POST", draftPath, failing);
        await(controller().createTransaction());
    }
};

// Three independent choices compete for one panel. Checkout wins over a selected line, and a
// selected line wins over a chosen item; with none of them the item list shows.
TEST_F(SalesScreen, TheDetailsPanelFollowsCheckoutThenTheLineThenTheItem)
{
    load();
    add(QStringLiteral("PARA-500"));
    // The item is read from the repository and dereferenced at once, so VIT-C has to be among the
    // stored items for this test to run.
    const auto items = await(till->manager->databaseController().getPOSItemRepository());
    const SearchItemResult vitamin{*await(items->tryGetById(QStringLiteral("VIT-C"))), std::nullopt};
    struct Case
    {
        const char *name;
        bool checkout;
        bool line;
        bool item;
        Screen::DetailsContent expected;
    };
    const Case cases[] = {
        {"nothing chosen", false, false, false, Screen::DetailsContent::ItemList},
        {"an item chosen", false, false, true, Screen::DetailsContent::ItemDetails},
        {"a line and an item", false, true, true, Screen::DetailsContent::LineEditor},
        {"a line only", false, true, false, Screen::DetailsContent::LineEditor},
        {"checkout with a line", true, true, false, Screen::DetailsContent::CheckoutPanel},
        {"checkout with an item", true, false, true, Screen::DetailsContent::CheckoutPanel},
    };
    for (const Case &c : cases) {
        // The checkout flag is set directly, without startCheckout(), so that each row combines
        // the three choices freely, even where the usual flow would not.
        sale().setInCheckout(c.checkout);
        // Choosing a line drops the chosen item, so the item comes second.
        controller().cartController().setSelectedLine(c.line ? cart().lines().first() : nullptr);
        controller().itemController().setSelectedItem(c.item ? std::optional(vitamin) : std::nullopt);
        EXPECT_EQ(screen->detailsContent(), c.expected) << c.name;
        // The line editor depends on the line alone. In "checkout with a line" the panel shows the
        // checkout while lineEditor() is still non-null, so a non-null editor does not mean that
        // it is the one on show.
        EXPECT_EQ(screen->lineEditor() != nullptr, c.line) << c.name;
    }
}

TEST_F(SalesScreen, TheRowsFollowTheSaleFromFirstLineToReprint)
{
    load();
    EXPECT_EQ(screen->stateKind(), Screen::StateKind::LoadedState);
    // With an empty cart neither action is offered; the first added line enables both.
    EXPECT_FALSE(screen->validateEnabled());
    EXPECT_FALSE(screen->checkoutEnabled());

    add(QStringLiteral("PARA-500"));
    EXPECT_TRUE(screen->validateEnabled());
    EXPECT_TRUE(screen->checkoutEnabled());
    // An open line editor holds the checkout back.
    controller().cartController().setSelectedLine(cart().lines().first());
    EXPECT_FALSE(screen->checkoutEnabled());
    EXPECT_TRUE(screen->disableBackButton());
    controller().cartController().setSelectedLine(nullptr);

    // The selected line was let go just above, because checkoutEnabled() is false while a line
    // editor is open.
    screen->startCheckout();
    EXPECT_EQ(screen->stateKind(), Screen::StateKind::CheckoutState);
    EXPECT_EQ(screen->detailsContent(), Screen::DetailsContent::CheckoutPanel);
    // Online, "create" waits for a validation, and any cart change takes it back.
    EXPECT_FALSE(screen->createEnabled());
    await(controller().validate());
    EXPECT_TRUE(screen->createEnabled());
    EXPECT_FALSE(screen->validateEnabled());
    // The event is fired by hand in place of a real cart change. Its effect is waited for and not
    // read at once, and the validation is then repeated because createSale() needs createEnabled()
    // to be true again.
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->createEnabled(); }, TestTime::limit(5000)));
    await(controller().validate());

    payInCash();
    // The spy has to exist before createSale() starts, or the first change of the busy flag would
    // go uncounted.
    QSignalSpy busy(screen.get(), &Screen::stateFlagsChanged);
    screen->createSale();
    // createSale() returns before the sale is done. Both conditions are awaited because the state
    // can reach SubmittedState while the screen is still busy, and the print count below is read
    // once that work is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stateKind() == Screen::StateKind::SubmittedState && !screen->isBusy(); }, TestTime::limit(20000)));
    EXPECT_GT(busy.count(), 0);
    EXPECT_TRUE(screen->isPaymentLocked());
    // One print has already happened as part of creating the sale, which is why the label now
    // offers a reprint.
    EXPECT_EQ(screen->printCount(), 1);
    EXPECT_EQ(screen->printLabel(), QStringLiteral("Reprint"));
    EXPECT_EQ(submissions(), 1u);

    // "new" in the created row starts the next sale without a question.
    screen->newSaleNow();
    // The state can be read straight after newSaleNow() because a submitted sale raises no
    // question. For an unsent sale the same call has to wait for the cashier, and the tests on
    // that case wait too.
    EXPECT_EQ(screen->stateKind(), Screen::StateKind::LoadedState);
    EXPECT_EQ(screen->detailsContent(), Screen::DetailsContent::ItemList);
    EXPECT_FALSE(screen->hasLines());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(SalesScreen, OfflineASaleIsCreatedWithoutValidationAndLeftToTheSync)
{
    load();
    add(QStringLiteral("VIT-C"));
    // Losing the connection with lines in the cart can raise an offer to clear the sale. Answering
    // no keeps the VIT-C line for the rest of the test.
    confirmAnswer = false;
    online.set(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isOnline(); }, TestTime::limit(5000)));
    screen->startCheckout();
    // There is no validate() call before this: offline, checkout alone is enough to enable
    // "create".
    EXPECT_TRUE(screen->createEnabled());
    payInCash();
    screen->createSale();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stateKind() == Screen::StateKind::SubmittedState && !screen->isBusy(); }, TestTime::limit(20000)));
    // Nothing was posted, yet the receipt was printed: offline the sale counts as submitted on the
    // screen before the service has seen it.
    EXPECT_EQ(submissions(), 0u);
    EXPECT_EQ(printDialogs, 1);
}

TEST_F(SalesScreen, ARetriedSubmissionSendsTheSaleOnceHoweverOftenItIsPressed)
{
    recordASaleWhoseAnswerNeverCame();
    ASSERT_EQ(screen->stateKind(), Screen::StateKind::CreatedState);
    EXPECT_EQ(screen->sendNotice(), POSTexts::text(QStringLiteral("sale_answer_lost")));
    // The failed attempt already counts as a submission, so the final check compares with this
    // number and not with zero.
    const size_t sent = submissions();

    FakeService::Fault slow;
    // The delay of 200 ms keeps the first request under way, so that the second press lands on a
    // busy screen and not on a finished sale.
    slow.delay = std::chrono::milliseconds(200);
    service.fault("POST", draftPath, slow);
    screen->submitSale();
    EXPECT_TRUE(screen->isBusy());
    screen->submitSale();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stateKind() == Screen::StateKind::SubmittedState && !screen->isBusy(); }, TestTime::limit(20000)));
    // A third press comes after the sale is submitted. The short wait that follows gives a stray
    // request time to show up in the count, which must have grown by exactly one over all three
    // presses.
    screen->submitSale();
    QTest::qWait(50);
    EXPECT_EQ(submissions(), sent + 1);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(screen->printCount(), 1);
    EXPECT_TRUE(screen->sendNotice().isEmpty());
}

// One purchase must not become two sales: the cashier who leaves a sale whose answer never came
// hears that it is kept and sent, and ringing the same cart up next asks first, naming that sale.
TEST_F(SalesScreen, ASaleLeftWithItsAnswerLostIsSaidToBeSentAndTheSameCartRungUpNextAsksFirst)
{
    struct Case
    {
        const char *name;
        QString next;
        bool asked;
    };
    // Both rows leave an unsent PARA-500 sale behind and differ in what is rung up next. PARA-500
    // again matches the sale left and is asked about; VIT-C does not match and goes through.
    const QList<Case> cases{{"the same cart", QStringLiteral("PARA-500"), true}, {"another cart", QStringLiteral("VIT-C"), false}};
    forceOnline();
    load();
    FakeService::Fault failing;
    failing.status = 500;
    // The line stays bad for the sync too: the sale left is not delivered before the cart comes again.
    service.fault("POST", QStringLiteral("/api/pos/sync"), failing);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again on each pass, because the previous pass replaced it with an empty fault to let
        // its second sale through.
        service.fault("POST", draftPath, failing);
        add(QStringLiteral("PARA-500"));
        screen->startCheckout();
        payInCash();
        await(controller().createTransaction());
        ASSERT_EQ(screen->stateKind(), Screen::StateKind::CreatedState);
        // The id is copied before newSaleNow(), which replaces the sale. Both the toast and the
        // later question about the same cart are expected to name it.
        const QString left = *sale().stateAs<POSTransactionCreatedState>()->transaction.posTransactionId;
        presenter.toasts.clear();
        questions.clear();

        screen->newSaleNow();
        // Leaving the sale depends on confirmAnswer being true at this point, so each pass sets it
        // back to true after its refusal further down.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stateKind() == Screen::StateKind::LoadedState; }, TestTime::limit(5000)));
        EXPECT_EQ(questions, QStringList{POSTexts::text(QStringLiteral("unsent_transaction_new_sale"))});
        EXPECT_EQ(presenter.toasts, QStringList{POSTexts::text(QStringLiteral("unsent_sale_left"), {StringExtensions::isolated(left)})});
        EXPECT_TRUE(screen->sendNotice().isEmpty()) << "the new sale has nothing to say";

        // A default fault takes the place of the failing one, so the next creation succeeds. The
        // fault on the sync path stays, which keeps the earlier sale unsent.
        service.fault("POST", draftPath, FakeService::Fault{});
        questions.clear();
        add(c.next);
        screen->startCheckout();
        payInCash();
        confirmAnswer = false;
        // With the answer no, the same cart stays in checkout after one question. The other cart
        // meets no question, so the same call takes it straight to SubmittedState.
        await(controller().createTransaction());
        const QStringList sameCart{POSTexts::text(QStringLiteral("same_cart_as_unsent_sale"), {StringExtensions::isolated(left)})};
        EXPECT_EQ(questions, c.asked ? sameCart : QStringList{});
        EXPECT_EQ(screen->stateKind(), c.asked ? Screen::StateKind::CheckoutState : Screen::StateKind::SubmittedState);
        // Kept: the cashier may still record it, once.
        confirmAnswer = true;
        // For the same cart this asks a second time, and the yes records it, which gives two
        // questions in all. For the other cart the sale is already submitted, and the repeated
        // call must leave it so without a question.
        await(controller().createTransaction());
        ASSERT_EQ(screen->stateKind(), Screen::StateKind::SubmittedState);
        EXPECT_EQ(questions.size(), c.asked ? 2 : 0);
        // Gives the next pass an empty sale to start from, since every pass begins by adding
        // PARA-500.
        await(controller().startNewTransaction());
    }
}

// Every way out of the screen asks before a sale in progress is dropped, on the sales and the
// return-items screen alike: the back arrow and the jump buttons share one check, Escape another.
// An empty cart or a sale already recorded (taken or refused) leaves at once.
TEST_F(SalesScreen, EveryWayOutOfASaleInProgressAsksFirst)
{
    struct Way
    {
        const char *name;
        // Answers whether the screen may be left.
        std::function<bool()> leave;
    };
    struct Sale
    {
        const char *name;
        std::function<void()> ringUp;
        bool asked;
    };
    // Each its own cart: ringing up the cart of a refused sale again asks a question of its own.
    const auto record = [&](bool refused) {
        add(refused ? QStringLiteral("PARA-500") : QStringLiteral("VIT-C"));
        screen->startCheckout();
        await(controller().validate());
        payInCash();
        // A 400 with an error message is a refusal, and the sale goes back to checkout. This
        // differs from the 500 used in other tests, which leaves the sale in CreatedState because
        // its outcome is unknown.
        if (refused)
            service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, 400);
        await(controller().createTransaction());
        // Puts the usual answers back after the refusal was registered for the same path, so that
        // the next sale rung up is not refused as well.
        DraftInvoiceDesk::install(service);
    };
    // In checkout, Escape takes two presses: the first returns false and only backs out of
    // checkout, and the second puts the question. When the test tries again after a no, the sale
    // has already left checkout, so a single press reaches the question.
    const auto escape = [&] {
        if (sale().inCheckout()) {
            EXPECT_FALSE(await(screen->keyboardLeaveCheck()->mayLeave())) << "Escape backs out of checkout first";
        }
        return await(screen->keyboardLeaveCheck()->mayLeave());
    };
    // The back arrow and the jump buttons count as one way because they hold the same check
    // object, as the test confirms for each screen through the leaveCheck property.
    const Way ways[] = {{"the back arrow or a jump button", [&] { return await(screen->leaveCheck()->mayLeave()); }}, {"Escape", escape}};
    const Sale sales[] = {
        {"an empty cart", [] {}, false},
        {"a sale with lines", [&] { add(QStringLiteral("ZINC")); }, true},
        {"a sale in checkout", [&] { add(QStringLiteral("ZINC")); screen->startCheckout(); }, true},
        // Refused, it was no sale: it is back in progress.
        {"a sale refused", [&] { record(true); }, true},
        {"a sale recorded and taken", [&] { record(false); }, false},
    };
    for (const QString &type : {QStringLiteral("Sales"), QStringLiteral("Returns")}) {
        // The question names what is cleared: the sale, or the return.
        const QStringList leaving{POSTexts::text(type == QStringLiteral("Sales") ? QStringLiteral("clear_transaction_and_leave")
                                                                                 : QStringLiteral("clear_return_and_leave"))};
        // The old screen is destroyed before its successor is made, so the two do not live side by
        // side here. load() follows because the new screen starts without its data.
        screen.reset();
        screen = make(type);
        load();
        EXPECT_EQ(screen->featuresButtons()->property("leaveCheck").value<AppBarBackAction *>(), screen->leaveCheck());
        for (const Way &way : ways) {
            for (const Sale &c : sales) {
                SCOPED_TRACE(type.toStdString() + ", " + way.name + ", " + c.name);
                await(controller().startNewTransaction());
                c.ringUp();
                // The count is taken before the attempt to leave, so that a refused attempt can be
                // shown to have kept the cart as it was.
                const int lines = cart().lines().size();
                questions.clear();
                confirmAnswer = false;
                // The cashier answers no here, so leaving succeeds exactly where nothing is asked.
                EXPECT_EQ(way.leave(), !c.asked);
                EXPECT_EQ(questions, c.asked ? leaving : QStringList{}) << questions.join(u'|').toStdString();
                if (!c.asked)
                    continue;
                EXPECT_EQ(cart().lines().size(), lines) << "kept";
                // Same sale, now with the answer yes: leaving is allowed and the cart is emptied
                // as part of it.
                confirmAnswer = true;
                EXPECT_TRUE(way.leave());
                EXPECT_FALSE(screen->hasLines());
            }
        }
    }
}

// Going offline offers to clear only a sale in progress: an empty cart or a sale already recorded
// has nothing to clear.
TEST_F(SalesScreen, GoingOfflineOffersToClearOnlyASaleInProgress)
{
    struct Case
    {
        const char *name;
        std::function<void()> ringUp;
        bool asked;
    };
    // ASSERT_EQ returns from the function it stands in, which here is the lambda: a failure ends
    // sell() and not the test. It is also why these lambdas return nothing.
    const auto sell = [&] {
        add(QStringLiteral("PARA-500"));
        screen->startCheckout();
        await(controller().validate());
        payInCash();
        await(controller().createTransaction());
        ASSERT_EQ(screen->stateKind(), Screen::StateKind::SubmittedState);
    };
    const Case cases[] = {
        {"an empty cart", [] {}, false},
        {"a sale with lines", [&] { add(QStringLiteral("ZINC")); }, true},
        {"a sale made", sell, false},
        {"a sale recorded whose answer never came", [&] {
             FakeService::Fault failing;
             failing.status = 500;
             service.fault("POST", draftPath, failing);
             add(QStringLiteral("PARA-500"));
             screen->startCheckout();
             payInCash();
             await(controller().createTransaction());
             ASSERT_EQ(screen->stateKind(), Screen::StateKind::CreatedState);
             // Removes the 500 once it has done its work, so that the following row meets just the
             // refusal it sets up for itself.
             service.clearFaults();
         }, false},
        // Refused, it was no sale: back in progress, it may be cleared.
        {"a sale refused", [&] {
             service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, 400);
             add(QStringLiteral("PARA-500"));
             screen->startCheckout();
             payInCash();
             await(controller().createTransaction());
             ASSERT_EQ(screen->stateKind(), Screen::StateKind::CheckoutState);
             DraftInvoiceDesk::install(service);
         }, true},
    };
    forceOnline();
    load();
    confirmAnswer = false;
    const QString question = POSTexts::text(QStringLiteral("offline_clear_transaction"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass ended offline. Going back online first makes the later set(false) a
        // real change, and lets the next sale reach the service.
        online.set(true);
        // A sale left whose answer never came asks before it goes.
        confirmAnswer = true;
        await(controller().startNewTransaction());
        confirmAnswer = false;
        c.ringUp();
        // Cleared after the sale is rung up, so that questions raised by starting anew or by
        // ringing up do not count as offline ones.
        questions.clear();
        online.set(false);
        // Awaited before the questions are read, so that the response to the lost connection has
        // been completed by then.
        await(controller().returnedOffline());
        EXPECT_EQ(!questions.isEmpty(), c.asked);
        // Checks that whatever was asked is the offline question, without fixing how often. With
        // no question both sides are 0, and the line above decides whether that was right.
        EXPECT_EQ(questions.count(question), questions.size()) << questions.join(u'|').toStdString();
    }
}

TEST_F(SalesScreen, TheCheckoutWaitsForACustomerAndClearingOneZeroesTheCredit)
{
    load();
    add(QStringLiteral("ZINC"));
    ASSERT_TRUE(screen->hasCustomer());
    const auto loaded = sale().stateAs<POSMasterDataLoadedState>();
    // Non-zero figures go in first, so that the zeros checked at the end can come only from
    // clearing the customer.
    loaded->values().setCustomerBalance(POSCustomerBalance{100, 500, 400});
    sale().setCustomer(nullptr);
    // Called explicitly after setCustomer(nullptr), as the screen's own step for a cleared
    // customer. The balance is read through the state object fetched earlier, which shows that the
    // same state was updated and not replaced.
    screen->customerCleared();
    EXPECT_FALSE(screen->checkoutEnabled());
    EXPECT_EQ(loaded->values().customerBalance().creditLimit, 0);
    EXPECT_EQ(loaded->values().customerBalance().availableCredit, 0);
}

TEST_F(SalesScreen, ContractingIsOfferedOnlyToAContractingCompany)
{
    load();
    struct Case
    {
        QString group;
        bool enabled;
    };
    // The group name has to match in full: "Contracting" is a part of "Contracting company" and
    // still does not qualify.
    for (const Case &c : {Case{QStringLiteral("Contracting company"), true}, Case{QStringLiteral("Contracting"), false},
                          Case{QStringLiteral("Retail"), false}}) {
        auto customer = POSSessionFixture::customer(QStringLiteral("C-9"), QStringLiteral("Insured Co"));
        customer->customerGroup = LocalizedObject(c.group, c.group);
        sale().setCustomer(customer);
        EXPECT_EQ(screen->contractingEnabled(), c.enabled) << c.group.toStdString();
    }
    sale().setCustomer(nullptr);
    EXPECT_FALSE(screen->contractingEnabled());

    // What the form saves is what the app bar shows, also after a new sale replaced the old one.
    QSignalSpy shown(screen.get(), &Screen::contractingChanged);
    sale().contracting().set(QStringLiteral("Nile Insurance"), QStringLiteral("Gold plan"));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(screen->contractorTitle(), QStringLiteral("Nile Insurance"));
    EXPECT_EQ(screen->contractTitle(), QStringLiteral("Gold plan"));
    screen->newSaleNow();
    EXPECT_EQ(screen->contractorTitle(), QString());
    // The sale now has a new contracting object. Showing this title proves that the screen follows
    // the current sale and not the one it was first connected to.
    sale().contracting().set(QStringLiteral("Delta Care"), std::nullopt);
    EXPECT_EQ(screen->contractorTitle(), QStringLiteral("Delta Care"));
}

TEST_F(SalesScreen, ASavedContractingLeavesWithItsInsurer)
{
    load();
    // Each customer made here carries the same name, so the rows can differ only in id and group,
    // and the name cannot be what decides.
    const auto customer = [](const char *id, const QString &group) {
        auto insurer = POSSessionFixture::customer(QString::fromLatin1(id), QStringLiteral("Nile Insurance"));
        insurer->customerGroup = LocalizedObject(group, group);
        return insurer;
    };
    const QString contractingGroup = POSCustomerController::contractingCompanyGroup;
    struct Case
    {
        const char *name;
        POSCustomerPtr next;
        bool kept;
    };
    // The saved contract stays only if the next customer has the same id and is still in the
    // contracting group. INS-2 fails on the id, INS-1 under "Retail" fails on the group, and a
    // null customer fails on both.
    const Case cases[] = {
        {"the insurer picked again", customer("INS-1", contractingGroup), true},
        {"another contracting company", customer("INS-2", contractingGroup), false},
        {"the insurer, no longer a contracting company", customer("INS-1", QStringLiteral("Retail")), false},
        {"no customer", nullptr, false},
    };
    for (const Case &c : cases) {
        // Each row starts again from INS-1 with a freshly saved contract, because the row before
        // may have dropped it.
        sale().setCustomer(customer("INS-1", contractingGroup));
        const auto state = sale().stateAs<POSMasterDataLoadedState>();
        const Contracting saved{LocalizedObject(QStringLiteral("INS-1"), QStringLiteral("Nile Insurance")),
                                Contract(QStringLiteral("GOLD"), QStringLiteral("Gold plan")), {}};
        POSContractingScreenState::save(sale(), *state, saved);

        sale().setCustomer(c.next);
        // The stored details and both titles on the screen have to agree, so a contract dropped
        // from the sale cannot linger in the app bar.
        EXPECT_EQ(state->values().contractingDetails().has_value(), c.kept) << c.name;
        EXPECT_EQ(screen->contractTitle(), c.kept ? QStringLiteral("Gold plan") : QString()) << c.name;
        EXPECT_EQ(screen->contractorTitle(), c.kept ? QStringLiteral("Nile Insurance") : QString()) << c.name;
    }
}

TEST_F(SalesScreen, TheCountsAndTheDiscountMarkReadTheCart)
{
    load();
    add(QStringLiteral("PARA-500"));
    add(QStringLiteral("PARA-500"));
    add(QStringLiteral("VIT-C"));
    // PARA-500 was added twice and VIT-C once: two different items, three pieces. The pieces are
    // shown with one decimal.
    EXPECT_EQ(screen->itemsPiecesText(), QStringLiteral("Items / pieces : 2 / 3.0"));
    struct Case
    {
        double cap;
        double discount;
        bool error;
    };
    // A cap of 0 or less is no cap at all.
    for (const Case c : {Case{10, 5, false}, Case{10, 10, false}, Case{10, 12, true}, Case{0, 5, false}, Case{-1, 5, false}}) {
        // The mark appears above the cap and not at it: with a cap of 10, a discount of 10 passes
        // and 12 is marked. With a cap of 0 or -1, a discount of 5 passes.
        sale().maxGrandTotalDiscountPercentage = c.cap;
        cart().setDiscountPercent(c.discount);
        EXPECT_EQ(screen->errorInDiscount(), c.error) << c.cap << " " << c.discount;
    }
}

TEST_F(SalesScreen, TheItemGridShowsTheStoredItemsOnceTheProfileIsLoaded)
{
    EXPECT_EQ(screen->itemList()->paging()->rowCount(), 0);
    load();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->itemList()->paging()->rowCount() > 1; }, TestTime::limit(10000)));
}

// An item whose every serial was sold is out of stock for a sale but is what a return by items takes
// back: searched by name, the returns screen finds it as its scan does; the sales screen does not.
TEST_F(SalesScreen, AReturnByItemsFindsByNameAnItemWhoseSerialsAreAllSold)
{
    // A serial item with quantity 0 and its one serial already "Delivered", stored before either
    // screen is made so that both search the same data.
    POSItem meter = storeItem(QStringLiteral("METER"));
    meter.title = QStringLiteral("Glucose meter");
    meter.isSerialRequired = true;
    meter.quantity = 0;
    const auto items = await(till->manager->databaseController().getPOSItemRepository());
    await(items->saveItems({meter}));
    await(items->saveSerials({POSSerial{QStringLiteral("SN-1"), QStringLiteral("METER"), std::nullopt, QStringLiteral("Delivered")}}));
    const std::pair<QString, bool> cases[] = {{QStringLiteral("Sales"), false}, {QStringLiteral("Returns"), true}};
    for (const auto &[type, found] : cases) {
        SCOPED_TRACE(type.toStdString());
        screen.reset();
        screen = make(type);
        load();
        POSItemListController &list = *screen->itemList();
        list.filterItems(QStringLiteral("glucose"));
        // The wait is on the loading status and not on the rows: the sales screen should find
        // none, and a row count of 0 would also hold while the page is still loading.
        const auto listed = [&list] {
            return list.paging()->status() != PagingController::Status::LoadingFirstPage;
        };
        ASSERT_TRUE(QTest::qWaitFor(listed, TestTime::limit(10000)));
        EXPECT_EQ(list.paging()->rowCount(), found ? 1 : 0);
    }
}

TEST_F(SalesScreen, TheListsAutoAddSwitchIsTheSalesFlag)
{
    load();
    POSItemListController &list = *screen->itemList();
    EXPECT_FALSE(list.autoAdd());
    // The switch on the list and autoAddEnabled on the controller are one setting, checked here in
    // both directions.
    list.setAutoAdd(true);
    EXPECT_TRUE(controller().autoAddEnabled);
    // No card is pressed: with the switch on, filtering down to ZINC is enough to put it in the
    // cart.
    screen->itemList()->filterItems(QStringLiteral("ZINC"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasLines(); }, TestTime::limit(3000)));
    EXPECT_EQ(cart().lines().first()->id, QStringLiteral("ZINC"));
    list.setAutoAdd(false);
    EXPECT_FALSE(controller().autoAddEnabled);
}

TEST_F(SalesScreen, TheItemDetailsFollowTheChosenCardAndAddItsItem)
{
    load();
    POSItemListController &list = *screen->itemList();
    list.paging()->refresh();
    // Row 1 is requested next, so the list needs at least two rows before the signal is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->rowCount() > 1; }, TestTime::limit(3000)));
    // The signal is emitted by hand in place of a press on the card, and the panel has changed by
    // the time emit returns.
    emit list.detailsRequested(1);
    ASSERT_EQ(screen->detailsContent(), Screen::DetailsContent::ItemDetails);
    ItemDetailsController *details = screen->itemDetails();
    ASSERT_NE(details, nullptr);
    const QString chosen = list.resultOf(1)->item.id.value_or(QString());
    EXPECT_EQ(details->item().id.value_or(QString()), chosen);

    // Another item chosen elsewhere (an alternative) gets details of its own.
    const auto items = await(till->manager->databaseController().getPOSItemRepository());
    // Which item sits in row 1 is not assumed. ZINC is taken as the other item unless row 1
    // already holds it, and then VIT-C is.
    const QString other = chosen == QStringLiteral("ZINC") ? QStringLiteral("VIT-C") : QStringLiteral("ZINC");
    controller().itemController().setSelectedItem(SearchItemResult{*await(items->tryGetById(other)), std::nullopt});
    ASSERT_NE(screen->itemDetails(), nullptr);
    EXPECT_EQ(screen->itemDetails()->item().id.value_or(QString()), other);

    // Adding from the details also closes them: the choice is dropped, the list comes back and
    // itemDetails() is null, so a pointer taken earlier should not be used after this.
    await(screen->itemDetails()->onAddToCart());
    ASSERT_EQ(cart().lines().size(), 1);
    EXPECT_EQ(cart().lines().first()->id, other);
    EXPECT_EQ(screen->detailsContent(), Screen::DetailsContent::ItemList);
    EXPECT_EQ(screen->itemDetails(), nullptr);

    emit list.detailsRequested(1);
    EXPECT_EQ(screen->detailsContent(), Screen::DetailsContent::ItemDetails);
    // Closing without adding returns to the list as well, but the cart keeps its single line.
    screen->closeItemDetails();
    EXPECT_EQ(screen->detailsContent(), Screen::DetailsContent::ItemList);
    EXPECT_EQ(cart().lines().size(), 1);
}

TEST_F(SalesScreen, ReturnsEditRatesByTheirOwnSettingAndLeaveOutTheSalesExtras)
{
    // The two settings are given opposite values, so a screen that read the wrong one would fail
    // its check.
    profile.allowItemRateEditOnSales = true;
    profile.allowItemRateEditOnReturnItem = false;
    POSSessionFixture::storeProfile(*till->manager, profile);
    // This test does not call load(), so the session is told to read the stored profile again
    // before the flags are checked.
    await(till->session->reloadProfileData());
    EXPECT_TRUE(screen->rateEditable());
    const auto returns = make(QStringLiteral("Returns"));
    EXPECT_FALSE(returns->rateEditable());
    EXPECT_FALSE(returns->isSales());
    EXPECT_EQ(returns->routeName(), POSFeaturesButtonsController::returnsRoute);
    EXPECT_FALSE(returns->cartTable()->property("showDiscount").toBool());
}

TEST_F(SalesScreen, TheReturnsLineEditorIsGivenTheLinesMostThatMayComeBack)
{
    const auto returns = make(QStringLiteral("Returns"));
    await(returns->controller()->loadMasterDataFromCache());
    const auto items = await(till->manager->databaseController().getPOSItemRepository());
    // The returns screen is separate from the fixture's screen, so it is loaded and filled through
    // its own controller and not with the load() and add() helpers.
    await(returns->controller()->addOrReplaceItem(SearchItemResult{*await(items->tryGetById(QStringLiteral("ZINC"))), std::nullopt}));
    const CartLinePtr line = returns->controller()->posCart().lines().first();
    line->maxReturnQuantity = 3;
    returns->controller()->cartController().setSelectedLine(line);
    EXPECT_EQ(returns->maxReturnLineQty(), 3);

    load();
    add(QStringLiteral("ZINC"));
    cart().lines().first()->maxReturnQuantity = 3;
    controller().cartController().setSelectedLine(cart().lines().first());
    // The sales line has the same limit of 3 and still reports 0: the limit is passed on by the
    // returns screen alone.
    EXPECT_EQ(screen->maxReturnLineQty(), 0);
}

// The landscape panel saves offline whatever the profile forces; only the portrait sheet refuses.
TEST_F(SalesScreen, OfflineUnderForcedOnlineOnlyThePortraitLineEditorRefusesToSave)
{
    profile.forceOnlineMode = true;
    POSSessionFixture::storeProfile(*till->manager, profile);
    load();
    add(QStringLiteral("PARA-500"));
    confirmAnswer = false;
    online.set(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isOnline(); }, TestTime::limit(5000)));
    struct Case
    {
        const char *shape;
        QSize size;
        bool saves;
    };
    const Case cases[] = {{"landscape", QSize(1280, 800), true}, {"portrait", QSize(420, 820), false}};
    // Tracks the quantity the line should hold. It starts at 1; landscape enters 2 and saves,
    // making it 2; portrait enters 3 and is refused, so it stays at 2 and one popup appears.
    double quantity = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        // A shown window of the given size decides the layout: 1280 by 800 is landscape, 420 by
        // 820 portrait. It is local to the loop, so it is gone before the next shape is tried.
        QWindow window;
        window.resize(c.size);
        window.show();
        presenter.noInternetPopups.clear();
        const CartLinePtr line = cart().lines().first();
        controller().cartController().setSelectedLine(line);
        CartLineDetailsController *editor = screen->lineEditor();
        ASSERT_NE(editor, nullptr);
        editor->editQuantity(QString::number(quantity + 1));
        EXPECT_EQ(await(editor->onSave()), c.saves);
        quantity += c.saves ? 1 : 0;
        EXPECT_EQ(line->enteredQuantity(), quantity);
        EXPECT_EQ(presenter.noInternetPopups.size(), c.saves ? 0U : 1U);
        // Lets the line go, so that the next pass selects it anew with the other window in place.
        controller().cartController().setSelectedLine(nullptr);
    }
}

TEST_F(SalesScreen, AnUnknownHeldSaleLeavesTheCurrentOne)
{
    load();
    add(QStringLiteral("PARA-500"));
    // An unknown name is answered with false, and the sale in progress is neither replaced nor
    // moved to the held ones.
    EXPECT_FALSE(controller().trySwitchTransaction(QStringLiteral("nobody / 1")));
    EXPECT_TRUE(screen->hasLines());
    EXPECT_TRUE(screen->heldTransactions().isEmpty());
}

TEST_F(SalesScreen, TheDatabaseViewerIsOfferedOnlyOutsideProduction)
{
    // The environment is static and outlives the test, so the current one is kept here and put
    // back at the end.
    const ApiEnvironment local = ServiceConfiguration::current();
    struct Case
    {
        ApiEnvironment::Kind kind;
        bool allowed;
    };
    for (const Case &c : {Case{ApiEnvironment::Kind::Local, true}, Case{ApiEnvironment::Kind::Test, true},
                          Case{ApiEnvironment::Kind::Production, false}}) {
        ServiceConfiguration::useEnvironment({c.kind, local.apiUrl, local.funcKey});
        EXPECT_EQ(Screen::databaseViewerAllowed(), c.allowed);
    }
    QSignalSpy pages(&AppRouter::instance(), &AppRouter::pageRequested);
    // The loop ended on Production, which is still in force here, so the call must request no
    // page. The short wait leaves time for a late request to be counted.
    screen->openDatabaseViewer();
    QTest::qWait(20);
    EXPECT_EQ(pages.count(), 0);
    ServiceConfiguration::useEnvironment(local);
}

TEST_F(SalesScreen, AScannedBarcodePutsItsItemInTheCartWithOneToastNamingItsTitle)
{
    load();
    presenter.toasts.clear();
    screen->scanCode(QStringLiteral("VIT-C-BAR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasLines(); }, TestTime::limit(10000)));
    EXPECT_EQ(cart().lines().first()->id, QStringLiteral("VIT-C"));
    // The whole toast list is compared, so a second toast for the same scan would fail. The
    // scanned code differs from the item's id, and the toast names the title.
    EXPECT_EQ(presenter.toasts, QStringList{StringExtensions::withValue(POSTexts::text(QStringLiteral("item_added_successfully")), QStringLiteral("VIT-C title"))});
    screen->scanCode(QStringLiteral("UNKNOWN"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.toasts.contains(QStringLiteral("Item not found: UNKNOWN")); }, TestTime::limit(3000)));
    EXPECT_EQ(cart().lines().size(), 1);
}

TEST_F(SalesScreen, ARecordedSaleRefusesAScanAndItsNewAsksWhileTheServiceHasNotTakenIt)
{
    recordASaleWhoseAnswerNeverCame();
    ASSERT_EQ(screen->stateKind(), Screen::StateKind::CreatedState);

    presenter.toasts.clear();
    // The cart of a recorded sale is closed to scans: the code belongs to a stored item, yet it
    // brings a refusal and the cart keeps its one line.
    screen->scanCode(QStringLiteral("VIT-C-BAR"));
    const QString refused = POSTexts::text(QStringLiteral("sale_already_recorded"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.toasts.contains(refused); }, TestTime::limit(10000)));
    EXPECT_EQ(cart().lines().size(), 1);

    // The created row's "new" and the portrait pull-down both ask before the unsent sale goes.
    confirmAnswer = false;
    screen->newSaleNow();
    // newSaleNow() returns before the cashier has answered, so the question is awaited. After the
    // no, the sale has to remain in CreatedState, and the same holds for the attempt to leave
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !questions.isEmpty(); }, TestTime::limit(5000)));
    EXPECT_EQ(questions, QStringList{POSTexts::text(QStringLiteral("unsent_transaction_new_sale"))});
    EXPECT_EQ(screen->stateKind(), Screen::StateKind::CreatedState);
    EXPECT_FALSE(await(screen->leaveCheck()->mayLeave()));
    EXPECT_EQ(screen->stateKind(), Screen::StateKind::CreatedState);

    confirmAnswer = true;
    screen->newSaleNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stateKind() == Screen::StateKind::LoadedState; }, TestTime::limit(5000)));
    EXPECT_FALSE(screen->hasLines());
}

} // namespace
