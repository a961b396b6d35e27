/*
 * Drives the editor of one cart line, the cart table and the counts-per-unit sheet against a till
 * with stored items and batches. A test puts a line in the cart, opens an editor on it, sets text
 * properties, calls the handler that brings the linked fields into step, and awaits the save. A
 * save first checks what was typed; only an accepted one writes to the line, hands it to the
 * callback and closes. Refusals are read from the presenter's toasts, the warning signal and the
 * number of code prompts. The editor, the table and the cart share the same line objects, so what
 * one writes the others see.
 */
#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/components/cart/cart_table_model.h"
#include "pos_v3/components/cart/quantity_text.h"

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_v3/controllers/pos_texts.h"
#include "string_extensions.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// The worked numbers in this document start here: a price of 50 per Box and 100 in stock. No
// maximum is set, so a test that needs one adds it to the returned item before saving it.
POSItem storeItem(const QString &code)
{
    POSItem item(code, code + QStringLiteral(" title"));
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.priceListRate = 50;
    item.quantity = 100;
    item.defaultUOM = QStringLiteral("Box");
    return item;
}

// A till with a customer and a capped, a batch-tracked and a plain item, and a stored store file.
class CartLineDetailsControllerTest : public CleanPreferences
{
protected:
    void SetUp() override
    {
        CleanPreferences::SetUp();
        useEnglish();
        // Registers the feature under the cart's own constant, so the name cannot drift from the
        // one the quantity check looks up.
        await(appModel.updateFeatures({FeatureOutputModel{POSCartController::maxQuantityFeature, QStringLiteral("Max"),
                                                          TOTPOutputModel{QStringLiteral("KEY"), 30, true}}}));
        // Counts how often a code is asked for and reads supervisorApproves at that moment, so a
        // test can change the answer between two saves.
        appModel.setOneTimeCodePrompt([this](const FeatureOutputModel &) -> QCoro::Task<bool> {
            ++codePrompts;
            co_return supervisorApproves;
        });
        // PLAIN carries both limits: 10 percent off, which is 5.00 on a price of 50, and 10 pieces
        // in one sale.
        POSItem plain = storeItem(QStringLiteral("PLAIN"));
        plain.maxAllowedDiscountPercent = 10;
        plain.maxAllowedQtyPerTransaction = 10;
        // BATCHED has no quantity maximum, so the tests that save it meet only the batch checks
        // unless they set a maximum on the line themselves.
        POSItem batched = storeItem(QStringLiteral("BATCHED"));
        batched.isBatchRequired = true;
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        await(items->saveItems({plain, batched}));
        // The later batch is stored first, so a notice that names the earliest expiry cannot be
        // right merely by following the order of storage. Both hold 50.
        await(items->saveBatches({POSBatch{QStringLiteral("B-LATE"), std::nullopt, QStringLiteral("2031-05-01 00:00:00"), QStringLiteral("BATCHED"), 50},
                                  POSBatch{QStringLiteral("B-SOON"), std::nullopt, QStringLiteral("2030-01-31 00:00:00"), QStringLiteral("BATCHED"), 50}}));
        till.session->currentTransaction()->setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
    }

    // Takes the way of a real sale, from the repository through the cart, and returns the cart's
    // last line.
    CartLinePtr add(const QString &code)
    {
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        // The lookup result is dereferenced unchecked, so the item must have been saved under this
        // code beforehand.
        await(cart.addOrReplaceItem(SearchItemResult{*await(items->tryGetById(code)), std::nullopt}));
        return till.session->currentTransaction()->cart()->lines().last();
    }

    // Opens an editor without touching the line. The callback notes the line in saved, which is
    // how tests see that a save was handed on. otherLines is quantity of the same item elsewhere
    // in the sale and counts towards its maximum, and type decides whether return limits apply.
    std::unique_ptr<CartLineDetailsController> editor(const CartLinePtr &line, const QString &type = QStringLiteral("Sales"),
                                                      double otherLines = 0)
    {
        CartLineDetailsController::Setup setup{till.session, appModel, presenter, &cart,
                                               [this](CartLinePtr line, std::optional<double>) -> QCoro::Task<> {
                                                   saved << line;
                                                   co_return;
                                               },
                                               false, [] { return true; }, otherLines, type, {}};
        return std::make_unique<CartLineDetailsController>(std::move(setup), line);
    }

    Till till;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    // Must stay declared below till, appModel and presenter: members are initialised in
    // declaration order, and this one is built from those three.
    POSCartController cart{till.session, appModel, presenter, [] { return true; }};
    QList<CartLinePtr> saved;
    int codePrompts = 0;
    // Refusing is the default, so a test that expects to pass the quantity maximum has to switch
    // this on first.
    bool supervisorApproves = false;
};

} // namespace

TEST_F(CartLineDetailsControllerTest, ARefusedSaveLeavesTheLineAsItWas)
{
    struct Case
    {
        const char *name;
        QString quantity;
        double discount;
        QStringList toasts;
        int prompts;
    };
    const QList<Case> cases{
        {"discount above the item's maximum", QStringLiteral("2"), 5.01,
         {QStringLiteral("The discount is above the item's maximum of \u206610.00%\u2069.")}, 0},
        {"quantity above the maximum, code refused", QStringLiteral("99999"), 0,
         {QStringLiteral("More than 10.0 of PLAIN title in one sale needs a supervisor's code."),
          QStringLiteral("Exceeded maximum allowed quantity: at most 10.0 in one sale.")},
         1},
        {"quantity that is not a number", QStringLiteral("1.2.3"), 0, {POSTexts::text(QStringLiteral("qty_not_a_number"))}, 0},
    };
    // One line serves all three cases, so anything a refused save wrote would still be there when
    // the next case checks for a quantity of 1 and a discount of 0.
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presenter.toasts.clear();
        codePrompts = 0;
        auto controller = editor(line);
        controller->setProperty("quantityText", c.quantity);
        controller->setProperty("discountValueText", QString::number(c.discount));
        // Setting the property changes only the text; this call stands for the typing and works
        // out the percentage that belongs to the amount.
        controller->onDiscountAmountTyped();
        EXPECT_FALSE(await(controller->onSave()));
        EXPECT_EQ(line->enteredQuantity(), 1);
        EXPECT_EQ(line->enteredDiscountValue(), 0);
        EXPECT_EQ(presenter.toasts, c.toasts);
        EXPECT_EQ(codePrompts, c.prompts);
    }
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(CartLineDetailsControllerTest, ARefusedDiscountNamesTheMaximumAsTheItemHoldsIt)
{
    POSItem capped = storeItem(QStringLiteral("CAPPED"));
    // 7.5 percent of 50 is 3.75, so the 3.76 typed below is one cent too much. The toast must say
    // 7.50 and not a rounded 8.
    capped.maxAllowedDiscountPercent = 7.5;
    await(await(till.manager->databaseController().getPOSItemRepository())->saveItems({capped}));
    const CartLinePtr line = add(QStringLiteral("CAPPED"));
    presenter.toasts.clear();
    auto controller = editor(line);
    controller->setProperty("discountValueText", QStringLiteral("3.76"));
    controller->onDiscountAmountTyped();
    EXPECT_FALSE(await(controller->onSave()));
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("The discount is above the item's maximum of \u20667.50%\u2069.")});
}

TEST_F(CartLineDetailsControllerTest, AFractionOfAWholeUnitIsRefusedBeforeAnythingIsWritten)
{
    const auto lookups = await(till.manager->databaseController().getLookupsRepository());
    // The flag marks Box as sold in whole units only, while Strip may be split. The line starts in
    // Strip, so the 1.5 becomes wrong only through the unit chosen in the editor.
    await(lookups->saveUOM({UOMEntity{QStringLiteral("Box"), true, {}, {}, {}}, UOMEntity{QStringLiteral("Strip"), false, {}, {}, {}}}));
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    line->setSelectedUOM(QStringLiteral("Strip"));
    presenter.toasts.clear();
    auto controller = editor(line);
    controller->chooseUnit(QStringLiteral("Box"), 1);
    controller->setProperty("quantityText", QStringLiteral("1.5"));
    EXPECT_FALSE(await(controller->onSave()));
    EXPECT_EQ(presenter.toasts, QStringList{POSTexts::text(QStringLiteral("qty_error"))});
    // The chosen unit is held back together with the quantity. Writing it before the check would
    // leave the line in Box with a quantity that was meant for Strip.
    EXPECT_EQ(line->selectedUOM(), QStringLiteral("Strip"));
    EXPECT_EQ(line->enteredQuantity(), 1);
    EXPECT_TRUE(saved.isEmpty());

    // A refusal does not use up the editor: the same one saves once the quantity is mended.
    controller->setProperty("quantityText", QStringLiteral("2"));
    ASSERT_TRUE(await(controller->onSave()));
    EXPECT_EQ(line->selectedUOM(), QStringLiteral("Box"));
    EXPECT_EQ(line->enteredQuantity(), 2);
}

TEST_F(CartLineDetailsControllerTest, AnAcceptedSaveWritesTheLineHandsItOnAndCloses)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    supervisorApproves = true;
    // The 7 on other lines and the 4 typed below make 11, over the maximum of 10, so the save
    // needs a code although 4 alone would not.
    auto controller = editor(line, QStringLiteral("Sales"), 7);
    QSignalSpy closed(controller.get(), &CartLineDetailsController::closed);
    controller->setProperty("quantityText", QStringLiteral("4"));
    controller->setProperty("discountValueText", QStringLiteral("5"));
    controller->onDiscountAmountTyped();
    // 5 off a price of 50 leaves 45, already visible before anything is saved.
    EXPECT_EQ(controller->property("rateText").toString(), QStringLiteral("45.00"));
    ASSERT_TRUE(await(controller->onSave()));
    EXPECT_EQ(codePrompts, 1);
    EXPECT_EQ(line->enteredQuantity(), 4);
    EXPECT_EQ(line->enteredDiscountValue(), 5);
    EXPECT_EQ(line->enteredRate(), 45);
    // The list compares line pointers, so the callback must receive the very line that was opened,
    // and only once.
    EXPECT_EQ(saved, QList<CartLinePtr>{line});
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(cart.selectedLine(), nullptr);
}

TEST_F(CartLineDetailsControllerTest, AReturnAboveItsMaximumIsRefusedWhereASaleIsNot)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    // The return limit sits on the line and is separate from the item's maximum of 10 for a sale.
    // That is why 3 is refused as a return and accepted as a sale.
    line->maxReturnQuantity = 2;
    presenter.toasts.clear();
    auto returned = editor(line, QStringLiteral("Returns"));
    returned->setProperty("quantityText", QStringLiteral("3"));
    EXPECT_FALSE(await(returned->onSave()));
    EXPECT_EQ(presenter.toasts, QStringList{POSTexts::text(QStringLiteral("exceeded_max_quantity"), {QStringLiteral("2")})});
    auto sold = editor(line);
    sold->setProperty("quantityText", QStringLiteral("3"));
    EXPECT_TRUE(await(sold->onSave()));
    EXPECT_EQ(line->enteredQuantity(), 3);
}

// A returned line with two add-ons at 0, only the second of which has a maximum: 1, the line's being 2.
TEST_F(CartLineDetailsControllerTest, AReturnedAddonAboveItsMaximumIsRefusedBeforeTheLine)
{
    struct Case
    {
        const char *name;
        QString type;
        QString quantity;
        QStringList addonQuantities;
        QStringList toasts;
    };
    // The text carries the add-on's maximum of 1. The line's own refusal would name 2, so the
    // toast shows which of the two checks stopped the save.
    const QString addonLimit = POSTexts::text(QStringLiteral("exceeded_max_quantity"), {QStringLiteral("1")});
    // In the second case the line's 3 is over 2 and the add-on's 2 is over 1, yet only the add-on
    // is reported, so add-ons are checked first. In the third the text x reads as no number,
    // counts as 0 and lets the save through without a toast.
    const QList<Case> cases{
        {"the limited add-on above its maximum", QStringLiteral("Returns"), QStringLiteral("1"), {QStringLiteral("7"), QStringLiteral("2")}, {addonLimit}},
        {"the add-on and the line above theirs", QStringLiteral("Returns"), QStringLiteral("3"), {QStringLiteral("1"), QStringLiteral("2")}, {addonLimit}},
        {"an add-on that is no number", QStringLiteral("Returns"), QStringLiteral("2"), {QStringLiteral("7"), QStringLiteral("x")}, {}},
        {"within every maximum", QStringLiteral("Returns"), QStringLiteral("2"), {QStringLiteral("7"), QStringLiteral("1")}, {}},
        {"a sale is not limited", QStringLiteral("Sales"), QStringLiteral("3"), {QStringLiteral("7"), QStringLiteral("2")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        POSItem item = storeItem(QStringLiteral("KIT"));
        item.addons = {storeItem(QStringLiteral("BAG")), storeItem(QStringLiteral("LEAFLET"))};
        // Built straight from the item, so KIT and its add-ons need not be in the store and the
        // cart stays empty.
        const CartLinePtr line = CartLine::fromItem({}, till.session->profileData().currency, item, 0);
        line->maxReturnQuantity = 2;
        // Having no maximum is not the same as a maximum of 0: this add-on accepts 7. The editor
        // reports it as 0.0 in addonReturnLimits, as it does for both add-ons in a sale.
        line->addonLines[0]->maxReturnQuantity.reset();
        line->addonLines[1]->maxReturnQuantity = 1;
        presenter.toasts.clear();
        saved.clear();
        auto controller = editor(line, c.type);
        EXPECT_EQ(controller->addonReturnLimits(), (c.type == QStringLiteral("Returns") ? QVariantList{0.0, 1.0} : QVariantList{0.0, 0.0}));
        controller->setProperty("quantityText", c.quantity);
        for (int i = 0; i < c.addonQuantities.size(); ++i)
            controller->editAddonQuantity(i, c.addonQuantities[i]);
        const bool accepted = c.toasts.isEmpty();
        EXPECT_EQ(await(controller->onSave()), accepted);
        EXPECT_EQ(presenter.toasts, c.toasts);
        // A refusal writes none of the add-ons. In the first case the 7 is allowed in itself, but
        // it stays unwritten because its neighbour is over the limit.
        EXPECT_EQ(line->addonLines[0]->enteredQuantity(), accepted ? 7 : 0);
        EXPECT_EQ(line->addonLines[1]->enteredQuantity(), accepted ? QuantityText::read(c.addonQuantities[1]).value_or(0) : 0);
        EXPECT_EQ(saved.size(), accepted ? 1 : 0);
    }
}

TEST_F(CartLineDetailsControllerTest, AMissingBatchWarnsAndWritesNothing)
{
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    // A line that still lacks its batch is in the cart but marked unconfirmed. Cancelling relies
    // on this mark to tell a pending line from a finished one.
    ASSERT_TRUE(line->isUnconfirmed);
    auto controller = editor(line);
    QSignalSpy warnings(controller.get(), &CartLineDetailsController::warning);
    EXPECT_TRUE(controller->isBatchRequiredAndNotEntered());
    controller->setProperty("quantityText", QStringLiteral("3"));
    EXPECT_FALSE(await(controller->onSave()));
    // The missing batch is reported through the signal and not as a toast. The assertion also
    // guards the reading of warnings[0] below.
    ASSERT_EQ(warnings.count(), 1);
    EXPECT_EQ(warnings[0][0].toString(), POSTexts::text(QStringLiteral("batch_no_is_req")));
    EXPECT_EQ(line->enteredQuantity(), 1);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(CartLineDetailsControllerTest, ChoosingALaterBatchFillsItsExpiryAndNamesTheFirstOne)
{
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    auto controller = editor(line);
    QSignalSpy notices(controller.get(), &CartLineDetailsController::expiryNotice);
    controller->chooseBatch(QStringLiteral("B-LATE"));
    // The batch is looked up after chooseBatch has returned, so the event loop must run until the
    // notice arrives; reading the expiry at once could find it empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }, TestTime::limit(5000)));
    // The store holds a date with a time, and the field keeps only the date.
    EXPECT_EQ(controller->property("expiryDateText").toString(), QStringLiteral("2031-05-01"));
    EXPECT_TRUE(notices[0][0].toString().contains(QStringLiteral("2030-01-31")));
    ASSERT_TRUE(await(controller->onSave()));
    EXPECT_EQ(line->batchNumber, QStringLiteral("B-LATE"));
    // Saving with a batch is what turns the pending line into a confirmed one.
    EXPECT_FALSE(line->isUnconfirmed);
}

// A batch's price row is read as the price of one stock unit, as the item's list price is; the store
// does not give back the row's unit.
TEST_F(CartLineDetailsControllerTest, ABatchPricesTheChosenUnitFromItsOwnRowElseFromTheListPrice)
{
    const auto items = await(till.manager->databaseController().getPOSItemRepository());
    // The row's 40 differs from the list price of 50, so the resulting rate shows which of the two
    // was used.
    await(items->saveItemPrices({ItemPrice{QStringLiteral("P-SOON"), QStringLiteral("BATCHED"), QStringLiteral("B-SOON"),
                                           QStringLiteral("Box"), QStringLiteral("EGP"), 40, QStringLiteral("Standard")}}));
    struct Case
    {
        const char *name;
        QString batch;
        double factor;
        double unitRate;
        QString rateText;
    };
    // The rate is the price of one stock unit times the factor: 40 times 6 is 240 from the batch's
    // row. B-LATE has no row and takes the list price, 50 times 6, or 300.
    const Case cases[] = {
        {"the batch's row, line in the stock unit", QStringLiteral("B-SOON"), 1, 40, QStringLiteral("40.00")},
        {"the batch's row, line in a unit of six", QStringLiteral("B-SOON"), 6, 240, QStringLiteral("240.00")},
        {"no row for the batch: the list price", QStringLiteral("B-LATE"), 6, 300, QStringLiteral("300.00")},
    };
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = editor(line);
        // Enters the batch as typed text. The rate is then updated by a call the test can await,
        // so no polling is needed here, and since nothing is saved each new editor starts from the
        // same line.
        controller->typeInto(QStringLiteral("batch"), c.batch);
        await(controller->updateRateController(c.factor));
        EXPECT_EQ(controller->unitRate(), c.unitRate);
        EXPECT_EQ(controller->property("rateText").toString(), c.rateText);
    }
}

TEST_F(CartLineDetailsControllerTest, CancelRemovesAPendingLineByIdentityOnly)
{
    const CartLinePtr first = add(QStringLiteral("PLAIN"));
    // This line sits at position 1 until the first one leaves, then at 0. A cancel that had
    // remembered the position would miss it.
    const CartLinePtr pending = add(QStringLiteral("BATCHED"));
    // Positions move: the first line leaves before the editor is cancelled.
    till.session->currentTransaction()->cart()->removeLine(first);
    editor(pending)->cancel();
    EXPECT_TRUE(till.session->currentTransaction()->cart()->lines().isEmpty());

    // PLAIN needs no batch, so its line is never pending and cancelling only drops the edit.
    const CartLinePtr kept = add(QStringLiteral("PLAIN"));
    editor(kept)->cancel();
    EXPECT_EQ(till.session->currentTransaction()->cart()->lines(), QList<CartLinePtr>{kept});
}

TEST_F(CartLineDetailsControllerTest, RateDiscountAndUnitStayInStep)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    auto controller = editor(line);
    controller->setProperty("rateText", QStringLiteral("40"));
    controller->onRateChanged();
    // A rate of 40 against 50 is 10 off, or 20 percent.
    EXPECT_EQ(controller->property("discountValueText").toString(), QStringLiteral("10.00"));
    EXPECT_EQ(controller->property("discountPercentText").toString(), QStringLiteral("20.00"));
    controller->setProperty("rateText", QStringLiteral("60"));
    controller->onRateChanged();
    // A rate above the list price gives a negative discount. The value keeps its sign, while the
    // percentage text stops at 0.00.
    EXPECT_EQ(controller->discountValue(), -10);
    EXPECT_EQ(controller->property("discountPercentText").toString(), QStringLiteral("0.00"));

    // A box of 12: the typed rate is discounted against the box's price.
    controller->setProperty("discountPercentText", QStringLiteral("5"));
    // The percentage survives the change of unit and the amounts are worked out anew: 12 times 50
    // is 600, 5 percent of that is 30, and 570 remains.
    controller->chooseUnit(QStringLiteral("Dozen"), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->unitRate() == 600; }, TestTime::limit(5000)));
    EXPECT_EQ(controller->property("rateText").toString(), QStringLiteral("570.00"));
    EXPECT_EQ(controller->property("discountValueText").toString(), QStringLiteral("30.00"));
    controller->setProperty("rateText", QStringLiteral("540"));
    controller->onRateChanged();
    EXPECT_EQ(controller->property("discountPercentText").toString(), QStringLiteral("10.00"));
    // Choosing the same unit again must not multiply the price a second time or drop the typed
    // rate: 10 percent off 600 is still 540.
    controller->chooseUnit(QStringLiteral("Dozen"), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->property("rateText").toString() == QStringLiteral("540.00"); }, TestTime::limit(5000)));
    EXPECT_EQ(controller->unitRate(), 600);
}

// The sheet opens with the line's money and percent in cents, as the till charges them: a return
// line of 11.33 on a list price of 12.00 shows a discount of 0.67 and 5.58 %, not the double's digits.
TEST_F(CartLineDetailsControllerTest, TheSheetOpensWithTheLinesMoneyAndPercentInCents)
{
    struct Case
    {
        const char *name;
        double listPrice;
        double rate;
        QString discount;
        QString percent;
        QString rateText;
    };
    // 12 less 11.33 is not exactly 0.67 in a double, and a third of 10 never ends, so both need
    // rounding: 0.67 of 12 is 5.583 percent, shown as 5.58, and 6.666 is shown as 6.67.
    const Case cases[] = {
        {"a discount of 0.67 on 12.00", 12, 11.33, QStringLiteral("0.67"), QStringLiteral("5.58"), QStringLiteral("11.33")},
        {"a third off 10.00", 10, 10 - 10.0 / 3, QStringLiteral("3.33"), QStringLiteral("33.33"), QStringLiteral("6.67")},
        {"whole amounts", 50, 40, QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("40.00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CartLinePtr line = add(QStringLiteral("PLAIN"));
        // Price, rate and discount are set directly and agree with one another. No handler is
        // called afterwards, so the texts are those the editor fills in when it opens.
        line->setPriceRate(c.listPrice);
        line->setEnteredRate(c.rate);
        line->setEnteredDiscountValue(c.listPrice - c.rate);
        auto controller = editor(line, QStringLiteral("Returns"));
        EXPECT_EQ(controller->property("discountValueText").toString(), c.discount);
        EXPECT_EQ(controller->property("discountPercentText").toString(), c.percent);
        EXPECT_EQ(controller->property("rateText").toString(), c.rateText);
    }
}

TEST_F(CartLineDetailsControllerTest, TheDiscountFieldsFollowEachOther)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    auto controller = editor(line);
    // The last field is what the typing handler returns. It is true in the cases where the typed
    // text was replaced by another, and false where the text was left as typed.
    struct Case
    {
        const char *field;
        QString typed;
        QString amount;
        QString percent;
        double discount;
        bool selected;
    };
    // On a price of 50, 12.5 is 25 percent. An amount of 80 is cut to the whole price and 150
    // percent to 100, and an empty field becomes 0.00. 33.333 percent is 16.6665 and is rounded to
    // 16.67, while the typed percentage keeps its digits. PLAIN's limit of 10 percent plays no
    // part, because it is checked on saving and not while typing.
    for (const Case &c : {Case{"amount", QStringLiteral("12.5"), QStringLiteral("12.5"), QStringLiteral("25.00"), 12.5, false},
                          Case{"amount", QStringLiteral("80"), QStringLiteral("50.00"), QStringLiteral("100.00"), 50, true},
                          Case{"amount", QString(), QStringLiteral("0.00"), QStringLiteral("0.00"), 0, true},
                          Case{"percent", QStringLiteral("150"), QStringLiteral("50.00"), QStringLiteral("100.00"), 50, true},
                          Case{"percent", QStringLiteral("33.333"), QStringLiteral("16.67"), QStringLiteral("33.333"), 16.67, false}}) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        const bool amount = std::string(c.field) == "amount";
        controller->setProperty(amount ? "discountValueText" : "discountPercentText", c.typed);
        EXPECT_EQ(amount ? controller->onDiscountAmountTyped() : controller->onDiscountPercentTyped(), c.selected);
        EXPECT_EQ(controller->property("discountValueText").toString(), c.amount);
        EXPECT_EQ(controller->property("discountPercentText").toString(), c.percent);
        EXPECT_DOUBLE_EQ(controller->discountValue(), c.discount);
        // Remains true in the third case too, although the discount is then back at the line's
        // original 0.
        EXPECT_TRUE(controller->hasChanges());
    }
}

TEST(CartTableTexts, DiscountsNeverShowBelowZero)
{
    EXPECT_EQ(CartTableModel::getDisplayedDiscount(12.5), StringExtensions::percent(QStringLiteral("12.50")));
    // A rate typed above the list price gives such a negative discount; the table shows it as
    // none.
    EXPECT_EQ(CartTableModel::getDisplayedDiscount(-3), StringExtensions::percent(QStringLiteral("0.00")));
}

TEST_F(CartLineDetailsControllerTest, TheTableShowsFiveLinesUntilExpandedAndTotalsByAbsoluteQuantity)
{
    const auto cartOfSale = till.session->currentTransaction()->cart();
    // Built while the cart is still empty, so the counts below also show that the table follows
    // lines added later.
    CartTableModel table(cartOfSale, &cart, presenter, [] { return true; }, false, true);
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("BATCHED"));
    EXPECT_EQ(table.displayedCount(), 5);
    // Exactly five lines fit without expanding; the sixth is the first that is held back.
    EXPECT_FALSE(table.canExpand());
    const CartLinePtr last = add(QStringLiteral("BATCHED"));
    EXPECT_TRUE(table.canExpand());
    EXPECT_EQ(table.displayedCount(), 5);
    table.setExpanded(true);
    EXPECT_EQ(table.displayedCount(), 6);
    // The total is 2 times 10 taken without the sign, so 20.00, while the quantity text still
    // shows the minus.
    last->setEnteredQuantity(-2);
    last->setEnteredRate(10);
    EXPECT_EQ(table.data(table.index(5), CartTableModel::LineTotalTextRole).toString(), QStringLiteral("20.00 Egyptian Pound"));
    EXPECT_EQ(table.data(table.index(5), CartTableModel::QuantityTextRole).toString(), StringExtensions::signFirst(QStringLiteral("-2.0")));
}

TEST_F(CartLineDetailsControllerTest, ATapOfflineUnderForcedOnlineOpensNothing)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    // The connection check answers false and the table has a cart controller, so the tap ends in
    // the pop-up and never reaches the signal.
    CartTableModel guarded(till.session->currentTransaction()->cart(), &cart, presenter, [] { return false; }, true, false);
    QSignalSpy tapped(&guarded, &CartTableModel::lineTapped);
    guarded.tap(0);
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_EQ(tapped.count(), 0);
    // Differs from the guarded table only in having no cart controller. Without one the connection
    // is not asked about and the tap goes through offline.
    CartTableModel unguarded(till.session->currentTransaction()->cart(), nullptr, presenter, [] { return false; }, true, false);
    QSignalSpy opened(&unguarded, &CartTableModel::lineTapped);
    unguarded.tap(0);
    EXPECT_EQ(opened.count(), 1);
}

// The sale buttons stop at 0 and at an optional upper limit; the return buttons stop at 1 and at
// the line's maximum. Both always write at least one decimal.
TEST(QuantityTextTest, ButtonsWriteTheShortestFormWithinTheirLimits)
{
    struct Case
    {
        const char *name;
        QString written;
        QString expected;
    };
    // Empty or unreadable text counts as 0, so plus gives 1.0. Plus on 2.5 with a limit of 3 stops
    // at 3.0 instead of 3.5. Return minus leaves a 0.5 alone, since its floor of 1 must not raise
    // a smaller quantity, and a maximum of 0.5 wins over the usual first step to 1.
    const QList<Case> cases{
        {"minus on 0", QuantityText::minus(QStringLiteral("0")), QStringLiteral("0.0")},
        {"minus on 0.5", QuantityText::minus(QStringLiteral("0.5")), QStringLiteral("0.0")},
        {"minus on empty", QuantityText::minus(QString()), QStringLiteral("0.0")},
        {"plus on empty", QuantityText::plus(QString()), QStringLiteral("1.0")},
        {"plus on 2.5 up to 3", QuantityText::plus(QStringLiteral("2.5"), 3), QStringLiteral("3.0")},
        {"plus on 12.5", QuantityText::plus(QStringLiteral("12.5")), QStringLiteral("13.5")},
        {"plus on 1.2.3", QuantityText::plus(QStringLiteral("1.2.3")), QStringLiteral("1.0")},
        {"return plus on 3 up to 3", QuantityText::returnPlus(QStringLiteral("3"), 3), QStringLiteral("3.0")},
        {"return minus on 1", QuantityText::returnMinus(QStringLiteral("1"), 5), QStringLiteral("1.0")},
        {"return minus on 0.5", QuantityText::returnMinus(QStringLiteral("0.5"), 5), QStringLiteral("0.5")},
        {"return minus on empty", QuantityText::returnMinus(QString(), 5), QStringLiteral("1.0")},
        {"return plus on empty up to 0.5", QuantityText::returnPlus(QString(), 0.5), QStringLiteral("0.5")},
        {"return plus on 150", QuantityText::returnPlus(QStringLiteral("150"), 200), QStringLiteral("151.0")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.written, c.expected) << c.name;
}

namespace {

// Accepts every total and notes it. It is a free coroutine that the lambdas merely call, because a
// coroutine lambda would read its captures from the lambda object, which may be gone when it
// resumes. The list is taken by reference and must outlive the task.
QCoro::Task<bool> takeAll(double total, LineUOMsLandscapeState::Counts, QList<double> &totals)
{
    totals << total;
    co_return true;
}

} // namespace

TEST_F(CartLineDetailsControllerTest, CountsPerUnitAddUpLargestUnitFirstAndRefuseWhatIsNotWhole)
{
    struct Case
    {
        const char *name;
        QStringList texts; // box (12), piece (1), third (0.333)
        std::optional<double> total;
    };
    // Two boxes of 12 and 5 pieces make 29, with the blanks around the 5 ignored. One third is
    // 0.333 and becomes 0.33. Empty fields are allowed, but a total of nothing is refused like a
    // negative, broken or unreadable count.
    const QList<Case> cases{
        {"box and pieces", {QStringLiteral("2"), QStringLiteral(" 5 "), QString()}, 29},
        {"a third rounds to two decimals", {QString(), QString(), QStringLiteral("1")}, 0.33},
        {"a negative count", {QStringLiteral("-1"), QString(), QString()}, std::nullopt},
        {"a fraction", {QStringLiteral("1.5"), QString(), QString()}, std::nullopt},
        {"letters", {QStringLiteral("two"), QString(), QString()}, std::nullopt},
        {"nothing at all", {QString(), QStringLiteral("0"), QString()}, std::nullopt},
    };
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    // Given out of order on purpose of the check below: the sheet sorts by factor, 12 then 1 then
    // 0.333, and the indexes passed to setText follow that sorted order and not this list.
    line->uoms = {{QStringLiteral("PLAIN"), QStringLiteral("Piece"), 1}, {QStringLiteral("PLAIN"), QStringLiteral("Third"), 0.333},
                  {QStringLiteral("PLAIN"), QStringLiteral("Box"), 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<double> totals;
        LineUOMsLandscapeState state(line, presenter, [&totals](double total, LineUOMsLandscapeState::Counts counts) {
            return takeAll(total, std::move(counts), totals);
        });
        ASSERT_EQ(state.unitNames(), (QStringList{QStringLiteral("Box"), QStringLiteral("Piece"), QStringLiteral("Third")}));
        for (int i = 0; i < c.texts.size(); ++i)
            state.setText(i, c.texts[i]);
        const bool taken = await(state.onSave());
        EXPECT_EQ(taken, c.total.has_value());
        // A refused count must not reach the callback at all, so the list of totals stays empty.
        EXPECT_EQ(totals, c.total ? QList<double>{*c.total} : QList<double>{});
    }
    // The sheet only passes its counts on. Storing them on the line is left to whoever receives
    // them, and takeAll does not.
    EXPECT_TRUE(line->lineUOMsWithQty.isEmpty());
}

TEST_F(CartLineDetailsControllerTest, AnInvalidCountShowsAndBlocksSaveUntilMended)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    line->uoms = {{QStringLiteral("PLAIN"), QStringLiteral("Box"), 12}, {QStringLiteral("PLAIN"), QStringLiteral("Piece"), 1}};
    // Stored counts are matched to units by name: Box opens with 2, and Piece, which has none,
    // opens empty instead of showing 0.
    line->lineUOMsWithQty = {{QStringLiteral("Box"), 2}};
    QList<double> totals;
    LineUOMsLandscapeState state(line, presenter, [&totals](double total, LineUOMsLandscapeState::Counts counts) {
        return takeAll(total, std::move(counts), totals);
    });
    EXPECT_EQ(state.texts(), (QStringList{QStringLiteral("2"), QString()}));
    state.setText(1, QStringLiteral("-1"));
    // One flag per unit, in the order shown, so the field at fault can be marked while the valid 2
    // beside it stays unmarked.
    EXPECT_EQ(state.invalid(), (QVariantList{false, true}));
    EXPECT_FALSE(state.isValid());
    state.setText(1, QStringLiteral("3"));
    EXPECT_TRUE(state.isValid());
    EXPECT_TRUE(await(state.onSave()));
    // Two boxes of 12 kept from the line and the mended 3 pieces.
    EXPECT_EQ(totals, QList<double>{27});
}

TEST_F(CartLineDetailsControllerTest, TheEditorWritesCountsWithTheLineOnlyOnSave)
{
    const CartLinePtr line = add(QStringLiteral("PLAIN"));
    line->uoms = {{QStringLiteral("PLAIN"), QStringLiteral("Box"), 4}, {QStringLiteral("PLAIN"), QStringLiteral("Piece"), 1}};
    auto controller = editor(line);
    // The sheet belongs to its editor, so the pointer is used only while that editor is alive.
    LineUOMsLandscapeState *state = controller->unitQuantities();
    state->setText(0, QStringLiteral("1"));
    state->setText(1, QStringLiteral("2"));
    // The first of two saves: it puts 1 times 4 plus 2, or 6.0, into the editor's quantity field
    // and keeps the counts there. The line changes only with the editor's own save below, so
    // closing the editor in between would lose nothing already stored.
    ASSERT_TRUE(await(state->onSave()));
    EXPECT_EQ(controller->property("quantityText").toString(), QStringLiteral("6.0"));
    EXPECT_TRUE(controller->hasChanges());
    EXPECT_TRUE(line->lineUOMsWithQty.isEmpty());
    EXPECT_EQ(line->enteredQuantity(), 1);
    ASSERT_TRUE(await(controller->onSave()));
    EXPECT_EQ(line->enteredQuantity(), 6);
    EXPECT_EQ(line->lineUOMsWithQty, (QMap<QString, int>{{QStringLiteral("Box"), 1}, {QStringLiteral("Piece"), 2}}));

    // A quantity typed over the counts' total leaves the stored counts alone.
    auto again = editor(line);
    LineUOMsLandscapeState *next = again->unitQuantities();
    next->setText(0, QStringLiteral("3"));
    ASSERT_TRUE(await(next->onSave()));
    // Typing 5 parts the quantity from the counts, so the 3 boxes just entered are dropped on
    // saving and the line keeps its earlier 1 box.
    again->editQuantity(QStringLiteral("5"));
    ASSERT_TRUE(await(again->onSave()));
    EXPECT_EQ(line->enteredQuantity(), 5);
    EXPECT_EQ(line->lineUOMsWithQty.value(QStringLiteral("Box")), 1);
}

TEST_F(CartLineDetailsControllerTest, TheTableKeepsCountsAndQuantityWhenTheCartRefusesABatchedTotal)
{
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    line->batchNumber = QStringLiteral("B-SOON");
    line->expiryDate = QStringLiteral("2030-01-31");
    // Nine boxes of 10 make 90, more than the 50 that B-SOON holds, while 1 box and 3 pieces make
    // 13 and fit.
    line->uoms = {{QStringLiteral("BATCHED"), QStringLiteral("Box"), 10}, {QStringLiteral("BATCHED"), QStringLiteral("Piece"), 1}};
    const double before = line->enteredQuantity();
    CartTableModel table{till.session->currentTransaction()->cart(), &cart, presenter, [] { return true; }, false, true};
    // Opened from the table, the sheet has no editor behind it: saving it goes through the cart
    // and changes the line at once. Quantity and counts must therefore change together or not at
    // all.
    LineUOMsLandscapeState *state = table.unitQuantitiesFor(line);
    state->setText(0, QStringLiteral("9"));
    presenter.toasts.clear();
    EXPECT_FALSE(await(state->onSave()));
    EXPECT_EQ(presenter.toasts.size(), 1);
    EXPECT_EQ(line->enteredQuantity(), before);
    EXPECT_TRUE(line->lineUOMsWithQty.isEmpty());

    // The same sheet is used again after the refusal, so a refused total leaves it open to
    // correction.
    state->setText(0, QStringLiteral("1"));
    state->setText(1, QStringLiteral("3"));
    EXPECT_TRUE(await(state->onSave()));
    EXPECT_EQ(line->enteredQuantity(), 13);
    EXPECT_EQ(line->lineUOMsWithQty.value(QStringLiteral("Box")), 1);
}

TEST_F(CartLineDetailsControllerTest, TheBatchCheckReadsTheEditedQuantityAgainstThatBatchAlone)
{
    const auto items = await(till.manager->databaseController().getPOSItemRepository());
    await(items->saveBatches({POSBatch{QStringLiteral("B-FIVE"), std::nullopt, QStringLiteral("2032-03-01 00:00:00"), QStringLiteral("BATCHED"), 5}}));
    const CartLinePtr other = add(QStringLiteral("BATCHED"));
    other->batchNumber = QStringLiteral("B-LATE");
    // Another batch of the same item, already on a line of its own. If batches were added
    // together, these 45 would also weigh on the check of B-FIVE.
    other->setEnteredQuantity(45);
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    line->batchNumber = QStringLiteral("B-FIVE");
    line->expiryDate = QStringLiteral("2032-03-01");

    auto controller = editor(line);
    QSignalSpy warnings(controller.get(), &CartLineDetailsController::warning);
    controller->setProperty("quantityText", QStringLiteral("50"));
    EXPECT_FALSE(await(controller->onSave()));
    ASSERT_EQ(warnings.count(), 1);
    // The warning names what the batch holds, 5.0, and not the item's stock of 100.
    EXPECT_EQ(warnings[0][0].toString(), POSTexts::text(QStringLiteral("invalid_qty"), {QStringLiteral("5.0")}));
    EXPECT_EQ(line->enteredQuantity(), 1);

    // The 45 of another batch do not count against this one.
    controller->setProperty("quantityText", QStringLiteral("5"));
    // Exactly the 5 in stock is accepted; the limit itself is allowed.
    ASSERT_TRUE(await(controller->onSave()));
    EXPECT_EQ(line->enteredQuantity(), 5);
}

TEST_F(CartLineDetailsControllerTest, AnApprovalAppliesTheQuantityItWasGivenForAndCoversNoMore)
{
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    // Set on the line, since the stored BATCHED item has no maximum.
    line->maxAllowedQtyPerTransaction = 10;
    supervisorApproves = true;
    auto first = editor(line);
    first->chooseBatch(QStringLiteral("B-LATE"));
    // The batch lookup finishes later, and its expiry arriving is the sign that the editor is
    // ready to save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->property("expiryDateText").toString().isEmpty(); }, TestTime::limit(5000)));
    first->setProperty("quantityText", QStringLiteral("11"));
    ASSERT_TRUE(await(first->onSave()));
    EXPECT_EQ(codePrompts, 1);
    EXPECT_EQ(line->enteredQuantity(), 11);
    EXPECT_EQ(line->batchNumber, QStringLiteral("B-LATE"));

    // Saving the approved quantity again asks nothing; raising it asks anew.
    auto again = editor(line);
    again->setProperty("quantityText", QStringLiteral("11"));
    // A new editor asks for no code for the same 11, so the approval is remembered beyond the
    // editor that obtained it.
    ASSERT_TRUE(await(again->onSave()));
    EXPECT_EQ(codePrompts, 1);
    supervisorApproves = false;
    auto raised = editor(line);
    // The approval covers 11 and not the item as such: 13 asks again, and the refusal leaves the
    // approved 11 in place.
    raised->setProperty("quantityText", QStringLiteral("13"));
    EXPECT_FALSE(await(raised->onSave()));
    EXPECT_EQ(codePrompts, 2);
    EXPECT_EQ(line->enteredQuantity(), 11);
}

TEST_F(CartLineDetailsControllerTest, BatchChoicesShowExpiryAndStockAndPickTheBatchNumber)
{
    const CartLinePtr line = add(QStringLiteral("BATCHED"));
    auto controller = editor(line);
    const QStringList offered = await(controller->suggestionsFor(QStringLiteral("batch"), QString()));
    // The offered text is made for reading, with expiry and stock around the number and isolates
    // that keep the number and date left to right. Picking it must bring back the bare batch
    // number.
    const QString soon = QStringLiteral("\u2066B-SOON\u2069 · expires \u20662030-01-31\u2069 · 50.0 in stock");
    EXPECT_TRUE(offered.contains(soon));
    controller->pick(QStringLiteral("batch"), soon);
    EXPECT_EQ(controller->property("batchText").toString(), QStringLiteral("B-SOON"));
}

TEST_F(CartLineDetailsControllerTest, ALineInADozenIsDiscountedAgainstTheDozenWhenReopened)
{
    POSItem boxed = storeItem(QStringLiteral("BOXED"));
    boxed.maxAllowedDiscountPercent = 10;
    boxed.uoms = {ItemUnitOfMeasurement{QStringLiteral("BOXED"), QStringLiteral("Box"), 1},
                  ItemUnitOfMeasurement{QStringLiteral("BOXED"), QStringLiteral("Dozen"), 12}};
    const auto items = await(till.manager->databaseController().getPOSItemRepository());
    await(items->saveItems({boxed}));
    const CartLinePtr line = add(QStringLiteral("BOXED"));
    auto first = editor(line);
    // One dozen at 12 times 50 is 600. Saving it leaves the line with that unit, which the next
    // editor has to start from.
    first->chooseUnit(QStringLiteral("Dozen"), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->unitRate() == 600; }, TestTime::limit(5000)));
    ASSERT_TRUE(await(first->onSave()));

    // Reopened: the editor goes on from the dozen's price of 600.
    auto second = editor(line);
    EXPECT_EQ(second->unitFactor(), 12);
    second->editRate(QStringLiteral("580"));
    // 600 less 580 is 20, or 3.33 percent. Measured against the box price of 50, the same rate
    // would look like a large surcharge.
    EXPECT_EQ(second->discountValue(), 20);
    EXPECT_EQ(second->property("discountPercentText").toString(), QStringLiteral("3.33"));
    ASSERT_TRUE(await(second->onSave()));
    EXPECT_EQ(line->enteredRate(), 580);
    EXPECT_EQ(line->enteredDiscountValue(), 20);

    // The item's 10 % is 60 off a dozen.
    struct Case
    {
        const char *name;
        QString percent;
        bool saved;
        double rate;
    };
    // The cases build on one another, as each accepted save changes the line. Exactly 10 percent
    // is allowed and gives 540; 10.01 is refused, so the rate is still the 540 of the case before.
    for (const Case &c : {Case{"5 % of a dozen", QStringLiteral("5"), true, 570}, Case{"10 % of a dozen", QStringLiteral("10"), true, 540},
                          Case{"above 10 %", QStringLiteral("10.01"), false, 540}}) {
        SCOPED_TRACE(c.name);
        presenter.toasts.clear();
        auto again = editor(line);
        again->setProperty("discountPercentText", c.percent);
        again->onDiscountPercentTyped();
        EXPECT_EQ(await(again->onSave()), c.saved);
        EXPECT_EQ(presenter.toasts.isEmpty(), c.saved);
        EXPECT_EQ(line->enteredRate(), c.rate);
        // Compared with the percentage worked out from the line's rate: 600 less 540 is 60, or 10
        // percent, also after the refused save.
        EXPECT_DOUBLE_EQ(line->enteredDiscountPercent(), (600 - c.rate) / 600 * 100);
    }
}
