/*
 * Tests the state behind the portrait sales screen without drawing it: the page body, the row of
 * buttons, the amount fields and the sheets it opens. A test opens the screen over a stored
 * profile, adds items and then acts through the screen or the portrait state. Results show up as
 * the button row, which moves from building to created or submitted, and as entries in the surface
 * model. Profile changes must be stored before `open`, which loads from the store.
 */
#include "pos_v3/transactions/pos_portrait_widget_state.h"

#include "portrait_till.h"
#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/controllers/pos_texts.h"
#include "support/test_time.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Row = POSPortraitWidgetState::ButtonRow;

class POSPortraitWidgetStateTest : public PortraitTill
{
protected:
    // Validation has to succeed here, since the tests that call this go on to check what a
    // validated sale allows.
    void validated()
    {
        await(controller().validate());
        ASSERT_TRUE(controller().isValidated());
    }

    // Also waits until the screen is no longer busy, so a row that has already changed doesn't end
    // the wait while work is still running.
    bool waitForRow(Row row) const
    {
        return QTest::qWaitFor([&] { return portrait->buttonRow() == row && !screen->isBusy(); }, TestTime::limit(20000));
    }
};

} // namespace

// Online, an added line enables validation, and a passed validation swaps that for creation.
// Another line takes creation away again, and going offline gives it back without a validation.
TEST_F(POSPortraitWidgetStateTest, TheBuildingRowFollowsTheCartTheValidationAndTheConnection)
{
    open();
    EXPECT_EQ(portrait->body(), POSPortraitWidgetState::Body::Loaded);
    EXPECT_EQ(portrait->buttonRow(), Row::Building);
    EXPECT_FALSE(screen->hasLines());
    EXPECT_FALSE(screen->validateEnabled());

    add(QStringLiteral("PARA-500"));
    EXPECT_TRUE(screen->validateEnabled());
    EXPECT_FALSE(screen->createEnabled()) << "online, a sale is created only once validated";
    validated();
    EXPECT_TRUE(screen->createEnabled());
    EXPECT_FALSE(screen->validateEnabled());

    add(QStringLiteral("VIT-C"));
    EXPECT_FALSE(screen->createEnabled()) << "a cart change asks for a new validation";

    // Answers no to the offered new sale, so the two lines stay in the cart for the checks below.
    goOffline();
    EXPECT_TRUE(screen->createEnabled()) << "offline the sale is stored for the sync without a validation";
    ASSERT_NE(portrait->amountFields(), nullptr);
    EXPECT_TRUE(portrait->amountFields()->isShown()) << "the amount fields follow the cart's total";
    // Pays the exact total, written with two decimals as a cashier would type it.
    portrait->amountFields()->setPaidText(QString::number(cart().grandTotal(), 'f', 2));
    screen->createSale();
    ASSERT_TRUE(waitForRow(Row::Submitted)) << "created from the building row, as portrait has no checkout";
}

// Storing the sale is enough to reach the submitted row and to print once. Nothing is sent to the
// service at that point, hence zero submissions.
TEST_F(POSPortraitWidgetStateTest, AnOfflineSaleIsCreatedAndLeftToTheSync)
{
    open();
    goOffline();
    add(QStringLiteral("PARA-500"));
    payInCash();
    screen->createSale();
    ASSERT_TRUE(waitForRow(Row::Submitted));
    EXPECT_TRUE(screen->isPaymentLocked());
    EXPECT_EQ(screen->printCount(), 1);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(submissions(), 0u);

    screen->newSaleNow();
    EXPECT_TRUE(questions.isEmpty()) << "a submitted sale gives way without a question";
    EXPECT_EQ(portrait->buttonRow(), Row::Building);
    EXPECT_FALSE(screen->hasLines());
}

// The service answers the first submission with a 500, so the sale stops at the created row, with
// its payment locked and nothing printed. The retry then brings the count of submissions to 2 and
// prints once.
TEST_F(POSPortraitWidgetStateTest, ASubmitRetryFinishesASaleWhoseAnswerNeverCameOnceAndRetiresTheButton)
{
    profile.forceOnlineMode = true;
    // The forced online mode must be in the stored profile before the screen loads it.
    POSSessionFixture::storeProfile(*till->manager, profile);
    open();
    add(QStringLiteral("PARA-500"));
    validated();
    payInCash();
    FakeService::Fault failing;
    failing.status = 500;
    service.fault("POST", draftPath, failing);
    screen->createSale();
    ASSERT_TRUE(waitForRow(Row::Created));
    EXPECT_EQ(submissions(), 1u);
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(screen->isPaymentLocked());

    service.clearFaults();
    screen->submitSale();
    // Pressed again while the first retry is still running, which the busy flag below confirms.
    screen->submitSale();
    EXPECT_TRUE(screen->isBusy());
    ASSERT_TRUE(waitForRow(Row::Submitted));
    EXPECT_EQ(submissions(), 2u) << "the second press of a running retry sends nothing";
    EXPECT_EQ(screen->printCount(), 1);
    EXPECT_EQ(printDialogs, 1);

    screen->submitSale();
    // Leaves time for an unwanted request to reach the service before the count is read again.
    QTest::qWait(50);
    EXPECT_EQ(submissions(), 2u) << "a submitted sale is never sent again";
}

TEST_F(POSPortraitWidgetStateTest, NewAsksOnlyWhileTheSaleIsNotSubmitted)
{
    open();
    add(QStringLiteral("PARA-500"));
    // The cashier declines, so asking must leave the cart as it was.
    confirmAnswer = false;
    screen->newSale();
    // The question isn't certain to have been asked by the time `newSale` returns, so the test
    // waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !questions.isEmpty(); }, TestTime::limit(5000)));
    EXPECT_EQ(questions, QStringList{POSTexts::text(QStringLiteral("clear_transaction"))});
    EXPECT_TRUE(screen->hasLines());
    portrait->startNewSaleAfterCreated();
    EXPECT_TRUE(QTest::qWaitFor([&] { return questions.size() == 2; }, TestTime::limit(5000))) << "the created row's new asks too";

    confirmAnswer = true;
    screen->newSaleNow();
    EXPECT_FALSE(screen->hasLines()) << "pulling the page down drops the sale without a question";
    // Still the two questions from before, one from `newSale` and one from the created row.
    EXPECT_EQ(questions.size(), 2);
}

// A validation belongs to the customer it was made for, so a new choice cancels it and disables
// creation until the next one. Clearing the customer must also reset the credit limit to 0, so the
// old balance doesn't stay with a sale that has no customer.
TEST_F(POSPortraitWidgetStateTest, ChoosingACustomerRevalidatesTheSaleAndFetchesTheBalance)
{
    open();
    add(QStringLiteral("PARA-500"));
    validated();
    POSCustomerSelectorState *picker = screen->customerSelector();
    picker->pagingController()->refresh();
    // Two rows are the fixture's own customer and `other`; the list must be loaded before a
    // selection is applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->pagingController()->rowCount() == 2; }, TestTime::limit(5000)));

    ASSERT_TRUE(picker->applySelection({POSCustomerSelectorState::entry(*other)}));
    QCoreApplication::processEvents();
    EXPECT_EQ(sale().customer()->id, other->id);
    EXPECT_FALSE(controller().isValidated()) << "the sale is checked again for its new customer";
    EXPECT_FALSE(screen->createEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.requestsTo("GET", "/api/pos/customers/C-2/balance").empty(); }, TestTime::limit(5000)))
        << "the new customer's balance is fetched";

    picker->clearCustomer();
    const POSCustomerBalance cleared = sale().stateAs<POSMasterDataLoadedState>()->values().customerBalance();
    EXPECT_EQ(cleared.creditLimit, 0);
    EXPECT_FALSE(screen->hasCustomer());
}

TEST_F(POSPortraitWidgetStateTest, TheHoldPromptIsOfferedForReturnsEmptyCartsOrNoCustomer)
{
    struct Case
    {
        const char *name;
        QString type;
        bool addLine;
        bool clearCustomer;
        bool offered;
    };
    // The first case is the one with no prompt: a sale that has both a line and a customer. Taking
    // away either, or making it a return, is enough to offer it.
    const Case cases[] = {
        {"sale with lines and customer", QStringLiteral("Sales"), true, false, false},
        {"sale with an empty cart", QStringLiteral("Sales"), false, false, true},
        {"sale without a customer", QStringLiteral("Sales"), true, true, true},
        {"return with lines and customer", QStringLiteral("Returns"), true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The session outlives the loop's screens, so without this the previous case's transaction
        // could carry over.
        till->session->resetCurrentTransaction();
        open(c.type);
        if (c.addLine)
            add(QStringLiteral("PARA-500"));
        if (c.clearCustomer)
            sale().setCustomer(nullptr);
        EXPECT_EQ(portrait->offersHoldPrompt(), c.offered);
        portrait->holdPrompt();
        EXPECT_EQ(openSurfaces(), c.offered ? 1 : 0);
        if (!c.offered)
            continue;
        // Closing with true accepts the prompt, after which one surface is open again, now the
        // held transactions notice.
        dialogs.closeTopmost(true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return openSurfaces() == 1 && topSurface().value("properties").toMap().value("title")
                                              == POSTexts::text(QStringLiteral("limited_held_transaction"));
        }, TestTime::limit(5000)));
        // The next case counts surfaces from zero, so the notice has to go.
        dialogs.closeTopmost();
    }
}

// Both types hand the line's limit of 3 to the editor. What differs is the rate, which the profile
// flag makes editable for returns and not for sales.
TEST_F(POSPortraitWidgetStateTest, TheReturnsLineEditorIsGivenTheLinesMaximumReturnQuantity)
{
    for (const QString &type : {QStringLiteral("Sales"), QStringLiteral("Returns")}) {
        SCOPED_TRACE(type.toStdString());
        till->session->resetCurrentTransaction();
        profile.allowItemRateEditOnReturnItem = true;
        // Stored on every pass, because `open` reads the profile from the store and not from this
        // variable.
        POSSessionFixture::storeProfile(*till->manager, profile);
        open(type);
        add(QStringLiteral("PARA-500"));
        const CartLinePtr line = cart().lines().first();
        line->maxReturnQuantity = 3;
        controller().cartController().setSelectedLine(line);
        // The task is kept and not awaited yet, since it waits for the sheet that the test still
        // has to inspect and close.
        auto editing = portrait->openSelectedLine(true);
        ASSERT_EQ(openSurfaces(), 1);
        const QVariantMap properties = topSurface().value("properties").toMap();
        auto *editor = properties.value("controller").value<CartLineDetailsController *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->isSales(), type == QStringLiteral("Sales"));
        EXPECT_EQ(editor->maxReturnQuantity(), 3);
        EXPECT_EQ(properties.value("allowRateEdit").toBool(), type == QStringLiteral("Returns"));
        EXPECT_EQ(topSurface().value("enableDrag").toBool(), true);

        // Dragged away: the editor leaves as its cancel does.
        dialogs.closeTopmost();
        await(std::move(editing));
        EXPECT_EQ(controller().cartController().selectedLine(), nullptr);
        // Cancelling drops the selection but keeps the line in the cart.
        EXPECT_EQ(cart().lines().size(), 1);
    }
}

TEST_F(POSPortraitWidgetStateTest, ACardsInfoButtonOpensTheItemInASheetThatAddsIt)
{
    open();
    POSItemListController &list = *portrait->itemList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->rowCount() > 0; }, TestTime::limit(3000)));
    // Remembered by id, so both the sheet's item and the cart's line can be compared with the card
    // that was pressed.
    const QString chosen = list.resultOf(0)->item.id.value_or(QString());

    // Dragged away: nothing is added and nothing stays chosen.
    emit list.detailsRequested(0);
    ASSERT_EQ(openSurfaces(), 1);
    auto *details = topSurface().value("properties").toMap().value("details").value<ItemDetailsController *>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->item().id.value_or(QString()), chosen);
    dialogs.closeTopmost();
    // The selection is cleared after the sheet has closed, so it is waited for and not read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller().itemController().selectedItem(); }, TestTime::limit(5000)));
    EXPECT_FALSE(screen->hasLines());

    emit list.detailsRequested(0);
    ASSERT_EQ(openSurfaces(), 1);
    details = topSurface().value("properties").toMap().value("details").value<ItemDetailsController *>();
    ASSERT_NE(details, nullptr);
    // Adding also closes the sheet, so the wait below needs both the line and an empty surface
    // list.
    details->addToCart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasLines() && openSurfaces() == 0; }, TestTime::limit(3000)));
    EXPECT_EQ(cart().lines().first()->id, chosen);
    EXPECT_FALSE(controller().itemController().selectedItem());
}

// Focus is requested at once, but selecting the text comes in a later signal, so its count is
// still 0 right after the choice.
TEST_F(POSPortraitWidgetStateTest, ChoosingCashFocusesTheAmountAndSelectsItLater)
{
    open();
    add(QStringLiteral("PARA-500"));
    QSignalSpy focus(portrait.get(), &POSPortraitWidgetState::amountFocusRequested);
    QSignalSpy selectAll(portrait.get(), &POSPortraitWidgetState::amountSelectAllRequested);
    // Starts from the other method, so that choosing cash afterwards is a real change.
    screen->paymentMethods()->select(1);
    EXPECT_EQ(focus.count(), 0) << "only the cash method takes the focus";
    screen->paymentMethods()->select(0);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(selectAll.count(), 0);
    EXPECT_TRUE(selectAll.wait(TestTime::limit(1000)));
}

// Without a payment method the screen can't load a sale, so the body fails with a text and no
// button row is offered.
TEST_F(POSPortraitWidgetStateTest, AProfileThatCannotCarryASaleShowsItsReason)
{
    profile.paymentMethods.clear();
    POSSessionFixture::storeProfile(*till->manager, profile);
    open();
    EXPECT_EQ(portrait->body(), POSPortraitWidgetState::Body::Failed);
    EXPECT_FALSE(screen->errorText().isEmpty());
    EXPECT_EQ(portrait->buttonRow(), Row::None);
}

// The scan can't add the line directly, because the item needs a batch first. It opens the line
// editor with a pending line, and the sheet can't be dragged away.
TEST_F(POSPortraitWidgetStateTest, AScannedBatchItemAsksForItsBatchAsATapDoes)
{
    POSItem batched = storeItem(QStringLiteral("BATCHED"), 30);
    batched.isBatchRequired = true;
    // Saved before `open`, so the item is in the store by the time its code is scanned.
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({batched}));
    open();
    screen->scanCode(QStringLiteral("BATCHED-BAR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1; }, TestTime::limit(10000)));
    auto *editor = topSurface().value("properties").toMap().value("controller").value<CartLineDetailsController *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isPending());
    EXPECT_TRUE(editor->isBatchRequiredAndNotEntered());
    EXPECT_EQ(topSurface().value("enableDrag").toBool(), false);
}
