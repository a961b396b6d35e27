/*
 * Tests the parts of the checkout screen without a window: amount and text fields, payment method
 * cards, the pricing table, the credit summary and the sale discount dialog. Most tests build one
 * controller or model over a small cart or a pair of payment lines, change its input and compare
 * the texts it would show. Selection and amounts live in objects shared with the controller, so
 * several tests change one side and read the other. The discount tests add a fixture with a sale,
 * an approval prompt that answers by a flag and a listener on the event bus.
 */
#include "app_model.h"
#include "configuration/service_configuration.h"
#include "in_memory_credential_store.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_amount_input.h"
#include "pos_v3/components/pos_customer_credit_model.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/components/pos_field_input.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/components/pos_pricing_table.h"
#include "pos_v3/components/pos_summary_texts.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "string_extensions.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// An id and a title with the same text, so a line's currency reads alike whichever of the two is
// used.
const LocalizedObject kCurrency(QStringLiteral("SAR"), QStringLiteral("SAR"));

// One line of an item with the given price; lineAt(200) makes a cart worth 200.00, as the tests
// below expect with no taxes.
CartLinePtr lineAt(double rate, double quantity = 1)
{
    POSItem source(QStringLiteral("ITEM"), QStringLiteral("Item"));
    source.priceListRate = rate;
    source.defaultUOM = QStringLiteral("Box");
    CartLinePtr result = CartLine::fromItem({}, kCurrency, source, 0);
    result->setEnteredQuantity(quantity);
    return result;
}

// Tests refer to these lines by position: 0 is cash and 1 is card.
POSPaymentLinesPtr cashAndCard()
{
    return std::make_shared<POSPaymentLines>(QList<LocalizedObject>{{QStringLiteral("Cash"), QStringLiteral("Cash")},
                                                                   {QStringLiteral("Card"), QStringLiteral("Card")}});
}

// Remaining is the size of the total less the payments on all lines, and it stops at 0. With 100
// due, 25 on the card and 60 typed, 15.00 remains; with 80 typed the sum is 105, so remaining
// shows 0.00 and the entry is reported.
TEST(POSAmountFields, RemainingIsWhatIsStillToPayAndAnOverpaymentIsRefusedAsTyped)
{
    // cashAmount is what the cash line must hold afterwards. An excessive amount is still written
    // to it: 130 typed against 100 stays 130 and is marked by the error, not cut down.
    struct Case
    {
        const char *name;
        double total;
        double cardAmount;
        const char *typed;
        const char *remaining;
        double cashAmount;
        bool overpaid = false;
    } const cases[] = {
        {"too little paid", 100, 0, "60", "40.00", 60},
        {"more than the total", 100, 0, "130", "0.00", 130, true},
        {"other methods count", 100, 25, "60", "15.00", 60},
        {"other methods take it over the total", 100, 25, "80", "0.00", 80, true},
        {"a return's negative total", -50, 0, "50", "0.00", 50},
        {"empty text counts as 0", 100, 0, "", "100.00", 0},
        {"exactly the total shown, in cents", 11.115, 0, "11.12", "0.00", 11.12},
        {"a cent over the total shown", 11.115, 0, "11.13", "0.00", 11.13, true},
    };
    useEnglish();
    for (const Case &c : cases) {
        const POSPaymentLinesPtr lines = cashAndCard();
        // The card amount is in place before the controller is built, as if paid earlier; the
        // typed text goes to the cash line, since a fresh selection points at position 0.
        lines->setAmount(1, c.cardAmount);
        POSLoadedStateValues selection;
        POSAmountFieldsController controller(lines, &selection, c.total);
        // For the total of 11.115 the limit is the rounded amount on display. Paying 11.12 settles
        // it without an error, although it is above the raw total, while 11.13 is a cent too much.
        controller.setPaidText(QString::fromLatin1(c.typed));
        EXPECT_EQ(controller.remainingText(), QString::fromLatin1(c.remaining)) << c.name;
        // The message gives the total without its sign, so a return of -50 would be described as
        // 50.00.
        const QString overpaid = QStringLiteral("The amount paid is more than the total of %1.").arg(asFixed(std::abs(c.total)));
        // Comparing the message itself with the flag means that some other error, such as one for
        // an empty field, does not count as an overpayment.
        EXPECT_EQ(controller.paidError() == overpaid, c.overpaid) << c.name;
        EXPECT_DOUBLE_EQ(lines->lines().at(0).amount, c.cashAmount) << c.name;
        // Typing into one method must leave the other's amount alone.
        EXPECT_DOUBLE_EQ(lines->lines().at(1).amount, c.cardAmount) << c.name;
    }
}

// The controller shows the amount of whichever line is selected. The card's 12.50 is there from
// the start and leaves 87.50 of 100.
TEST(POSAmountFields, StartsFromTheSelectedLineAndFollowsTheSelection)
{
    const POSPaymentLinesPtr lines = cashAndCard();
    lines->setAmount(1, 12.5);
    POSLoadedStateValues selection;
    selection.setSelectedPaymentMethod(1);
    POSAmountFieldsController controller(lines, &selection, 100);
    EXPECT_EQ(controller.paidText(), QStringLiteral("12.50"));
    EXPECT_EQ(controller.remainingText(), QStringLiteral("87.50"));
    EXPECT_TRUE(controller.paidError().isEmpty()) << "not edited yet";

    controller.setPaidText(QStringLiteral("20"));
    // Changing the selection after an edit keeps the 20 on the card and loads the cash line, which
    // is still at 0. Typing 80 there completes the 100.
    selection.setSelectedPaymentMethod(0);
    EXPECT_EQ(controller.paidText(), QStringLiteral("0.00"));
    controller.setPaidText(QStringLiteral("80"));
    EXPECT_EQ(controller.remainingText(), QStringLiteral("0.00"));
    EXPECT_DOUBLE_EQ(lines->lines().at(1).amount, 20);
}

TEST(POSAmountFields, RemainingFollowsANewTotal)
{
    useEnglish();
    POSLoadedStateValues selection;
    POSAmountFieldsController controller(cashAndCard(), &selection, 100);
    controller.setPaidText(QStringLiteral("90"));
    EXPECT_EQ(controller.remainingText(), QStringLiteral("10.00"));
    controller.setTotal(85.5);
    EXPECT_EQ(controller.remainingText(), QStringLiteral("0.00"));
    EXPECT_EQ(controller.paidError(), QStringLiteral("The amount paid is more than the total of 85.50."));
    controller.setTotal(0);
    // A total of 0 leaves nothing to pay, so the whole block is hidden.
    EXPECT_FALSE(controller.isShown());
}

TEST(POSAmountFields, NoBlockForATotalOfZeroAndPaidAmountMustBeAboveZero)
{
    useEnglish();
    POSLoadedStateValues selection;
    EXPECT_FALSE(POSAmountFieldsController(cashAndCard(), &selection, 0).isShown());
    // A negative total is a return with money to give back, so the block is shown just as for a
    // positive one.
    EXPECT_TRUE(POSAmountFieldsController(cashAndCard(), &selection, -0.5).isShown());
    // Empty and blank text, zero and malformed numbers are all refused; spaces around a valid
    // number are accepted, as the last line shows.
    for (const char *text : {"", "0", ".", "1.2.3", "  "})
        EXPECT_FALSE(POSAmountFieldsController::validatePaid(QString::fromLatin1(text)).isEmpty()) << text;
    EXPECT_EQ(POSAmountFieldsController::validatePaid(QStringLiteral("0")), AppLocalizations::text(QStringLiteral("invalid_amount")));
    EXPECT_TRUE(POSAmountFieldsController::validatePaid(QStringLiteral(" 0.5 ")).isEmpty());
}

// The amount field reads its text as a number with rules that can be changed later, and the text
// field checks for presence and length. Both report errors as text, which is empty when the entry
// is valid.
TEST(POSAmountInputs, AmountAndTextFieldsCheckWhatWasTyped)
{
    useEnglish();
    POSAmountInput amount;
    // show() fills the field from code and formats the number; unlike the empty entry that
    // follows, it leaves no error.
    amount.show(7);
    EXPECT_EQ(amount.text(), QStringLiteral("7.00"));
    EXPECT_TRUE(amount.errorText().isEmpty());
    amount.setText(QString());
    EXPECT_DOUBLE_EQ(amount.value(), 0);
    EXPECT_EQ(amount.errorText(), QStringLiteral("Invalid amount"));
    amount.setText(QStringLiteral("-3"));
    EXPECT_FALSE(amount.errorText().isEmpty());
    // The text is still "-3"; changing the rule alone must clear the error, so the check cannot be
    // a result remembered from the edit.
    amount.setAllowNegative(true);
    EXPECT_TRUE(amount.errorText().isEmpty());
    EXPECT_DOUBLE_EQ(amount.value(), -3);
    // The null value is what value() gives for text that is not a number. It was 0 for the empty
    // text above and is -1 from here on.
    amount.setNullValue(-1);
    amount.setText(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(amount.value(), -1);

    POSFieldInput field;
    // 500 characters is the last length accepted and 501 the first one refused.
    field.setText(QString(500, QLatin1Char('a')));
    EXPECT_TRUE(field.errorText().isEmpty());
    field.setText(QString(501, QLatin1Char('a')));
    EXPECT_EQ(field.errorText(), QStringLiteral("Maximum length is 500"));
    field.setText(QStringLiteral("   "));
    EXPECT_EQ(field.errorText(), QStringLiteral("This field is required"));
    // value() drops the spaces at both ends, which is also why a text of blanks counts as missing.
    field.setText(QStringLiteral(" ref 1 "));
    EXPECT_EQ(field.value(), QStringLiteral("ref 1"));
}

// The ids are chosen to collide: rows 0 and 2 share "Cash", and row 1 differs from them only in
// case. That shows where the model compares ids exactly.
TEST(POSPaymentMethods, CardsShowIconsAmountsInTheProfileCurrencyAndSelectionById)
{
    auto lines = std::make_shared<POSPaymentLines>(QList<LocalizedObject>{{QStringLiteral("Cash"), QStringLiteral("Cash")},
                                                                         {QStringLiteral("cash"), QStringLiteral("Other")},
                                                                         {QStringLiteral("Cash"), QStringLiteral("Cash again")}});
    lines->setAmount(1, 12.5);
    lines->setAmount(2, 3.456);
    POSLoadedStateValues selection;
    POSPaymentMethodsModel model(lines, &selection, QStringLiteral("SAR"));
    // Reads one role of one row through the model's own data(), as a view would.
    const auto role = [&](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(role(0, POSPaymentMethodsModel::IconRole).toString(), QStringLiteral("qrc:/Vendora/assets/cash_icon.svg"));
    // The id "cash" does not match "Cash", so this row gets the card icon.
    EXPECT_EQ(role(1, POSPaymentMethodsModel::IconRole).toString(), QStringLiteral("qrc:/Vendora/assets/credit_card_icon.svg"));
    // Two decimals, as every other amount of the till.
    EXPECT_EQ(role(0, POSPaymentMethodsModel::AmountTextRole).toString(), QStringLiteral("0.00 SAR"));
    EXPECT_EQ(role(1, POSPaymentMethodsModel::AmountTextRole).toString(), QStringLiteral("12.50 SAR"));
    // 3.456 is rounded to 3.46 for display.
    EXPECT_EQ(role(2, POSPaymentMethodsModel::AmountTextRole).toString(), QStringLiteral("3.46 SAR"));
    // Selection is held as a position, here still 0, but rows are compared by id. Row 2 has the
    // same id as row 0, so both count as selected.
    EXPECT_TRUE(role(2, POSPaymentMethodsModel::IsSelectedRole).toBool()) << "an equal id elsewhere counts as selected";
    EXPECT_FALSE(role(1, POSPaymentMethodsModel::IsSelectedRole).toBool());

    int changes = 0;
    QObject::connect(&model, &POSPaymentMethodsModel::selected, [&] { ++changes; });
    model.select(1);
    model.select(1);
    EXPECT_EQ(selection.selectedPaymentMethod(), 1);
    EXPECT_EQ(changes, 2) << "tapping the same card again still reports it";
    EXPECT_TRUE(role(1, POSPaymentMethodsModel::IsSelectedRole).toBool());
}

// Box height depends on the number of methods, on whether amounts are shown and on the shape; the
// number of columns depends on the width.
TEST(POSPaymentMethods, BoxHeightAndColumns)
{
    // In landscape a fifth method doubles the height, from 90 to 180 with amounts and from 98 to
    // 196 without, so four is the most that fit the lower box.
    struct Case
    {
        int methods;
        bool amounts;
        bool landscape;
        int height;
    } const cases[] = {
        {5, true, true, 180}, {4, true, true, 90}, {5, false, true, 196}, {4, false, true, 98},
        {9, true, false, 78}, {9, false, false, 66},
    };
    for (const Case &c : cases)
        EXPECT_EQ(POSPaymentMethodsModel::boxHeight(c.methods, c.amounts, c.landscape), c.height) << c.methods << c.amounts << c.landscape;
    EXPECT_EQ(POSPaymentMethodsModel::columns(1920), 2);
    EXPECT_EQ(POSPaymentMethodsModel::columns(2600), 3);
    // Even a narrow width gives one column, so a layout that divides by this number does not
    // divide by zero.
    EXPECT_EQ(POSPaymentMethodsModel::columns(300), 1);
    EXPECT_EQ(POSPaymentMethodsModel::landscapeColumns(1280, 2), 2) << "one row holds both methods";
    // Seven methods in four columns fill two rows, four and three.
    EXPECT_EQ(POSPaymentMethodsModel::landscapeColumns(1280, 7), 4) << "two rows";
    // A wide window gets three columns even for two methods, so the result may exceed the number
    // of methods.
    EXPECT_EQ(POSPaymentMethodsModel::landscapeColumns(2600, 2), 3);
}

// Writes each row as key=value with the percent, if it has one, directly behind. Keys are used
// instead of titles, so a single comparison covers which rows exist, their order and their
// amounts.
QStringList rowTexts(const POSPricingTable &table)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QModelIndex index = table.index(row);
        texts << table.rows().at(row).titleKey + QLatin1Char('=') + table.data(index, POSPricingTable::ValueTextRole).toString()
                     + table.data(index, POSPricingTable::PercentTextRole).toString();
    }
    return texts;
}

// The table is given the cart once and has to follow its later changes by itself. Without a
// discount it has three rows; a discount adds the total before it and the discount itself.
TEST(POSPricingTable, RowsFollowTheCart)
{
    useEnglish();
    POSCart cart({lineAt(200)});
    POSPricingTable table;
    table.setCurrency(QStringLiteral("SAR"));
    table.setCart(&cart);
    EXPECT_EQ(rowTexts(table), (QStringList{QStringLiteral("net_total=200.00 SAR"), QStringLiteral("taxes=0.00 SAR"),
                                            QStringLiteral("grand_total=200.00 SAR")}));

    // Ten percent of 200 is 20, so the grand total falls to 180.00. The cart is not set again
    // here, so the new rows show that the table noticed the change.
    cart.setDiscountPercent(10);
    // The sign and the percent go through the same helpers the table's texts are expected to use,
    // so this does not fix where the minus or the percent sign is placed.
    EXPECT_EQ(rowTexts(table), (QStringList{QStringLiteral("net_total=200.00 SAR"), QStringLiteral("taxes=0.00 SAR"),
                                            QStringLiteral("total=200.00 SAR"), QStringLiteral("discount=") + StringExtensions::signFirst(QStringLiteral("-20.00")) + QStringLiteral(" SAR") + StringExtensions::percent(QStringLiteral("10.00")),
                                            QStringLiteral("grand_total=180.00 SAR")}));

    // An outstanding amount of 0 still adds a row, at the end; having a value is what counts, not
    // its size.
    table.setOutstanding(0);
    EXPECT_EQ(rowTexts(table).constLast(), QStringLiteral("outstanding=0.00 SAR"));
    EXPECT_TRUE(table.isShown());

    POSCart empty;
    table.setCart(&empty);
    // A cart without lines hides the table.
    EXPECT_FALSE(table.isShown());
}

// Row 1 is the taxes row. Collapsing takes three conditions together: landscape, expandable and
// not expanded; the steps below add them one at a time.
TEST(POSPricingTable, TaxesLightInLandscapeAndCollapsingOnlyWhenExpandable)
{
    POSCart cart({lineAt(50)});
    POSPricingTable table;
    table.setCart(&cart);
    EXPECT_FALSE(table.rows().at(1).isBold);
    table.setLandscape(false);
    EXPECT_TRUE(table.rows().at(1).isBold);
    table.setExpanded(false);
    EXPECT_FALSE(table.collapsed()) << "portrait shows every row";
    table.setLandscape(true);
    EXPECT_FALSE(table.collapsed()) << "not expandable";
    table.setExpandable(true);
    EXPECT_TRUE(table.collapsed());
    // A tap expands the collapsed table again.
    table.tapped();
    EXPECT_FALSE(table.collapsed());
    // No currency was set, so the amount keeps the space that would stand before it.
    EXPECT_EQ(table.grandTotalText(), QStringLiteral("50.00 "));
}

// The credit model reads the balance from the shared state and announces a change once per new
// balance. Before one is set it shows 0.00, so a customer without a balance needs no special case
// in the view.
TEST(POSCustomerSummary, CreditFollowsTheBalanceAndContractingTextsAreFilledIn)
{
    useEnglish();
    POSLoadedStateValues values;
    POSCustomerCreditModel credit(&values);
    EXPECT_EQ(credit.availableCreditText(), QStringLiteral("0.00"));
    int changes = 0;
    QObject::connect(&credit, &POSCustomerCreditModel::changed, [&] { ++changes; });
    // The limit is 500 and 379.5 is available, which is what remains after 120.5.
    values.setCustomerBalance(POSCustomerBalance{120.5, 500, 379.5});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(credit.availableCreditText(), QStringLiteral("379.50"));
    EXPECT_EQ(credit.creditLimitText(), QStringLiteral("500.00"));

    EXPECT_EQ(POSSummaryTexts::contractor(QStringLiteral("Tawuniya")), QStringLiteral("Contractor: Tawuniya"));
    EXPECT_EQ(POSSummaryTexts::contract(QStringLiteral("Gold 2026")), QStringLiteral("Contract: Gold 2026"));
    // Without a contract name the whole text is empty, so no bare "Contract:" label is left over.
    EXPECT_TRUE(POSSummaryTexts::contract(QString()).isEmpty());
}

// The sale discount dialog over a sale of 200.00; a supervisor holds the bypass right.
class POSDiscountDetailsTest : public CleanPreferences
{
protected:
    // The base class prepares the preferences first, since the model and the language are set up
    // after it. Each test then starts with a sale of one line worth 200.
    void SetUp() override
    {
        CleanPreferences::SetUp();
        useEnglish();
        // The discount feature is registered with a one-time code, so that going above the maximum
        // has an approval to ask for.
        await(appModel.updateFeatures({FeatureOutputModel{POSDiscountDetailsState::featureCode, QStringLiteral("Discount"),
                                                          TOTPOutputModel{QStringLiteral("KEY"), 30, true}}}));
        // Stands in for the code prompt: it answers at once with the approves flag, which a test
        // can change before each save.
        appModel.setOneTimeCodePrompt([this](const FeatureOutputModel &) -> QCoro::Task<bool> {
            ++prompts;
            co_return approves;
        });
        sale.cart()->replaceLines({lineAt(200)});
        // Counts the requests to validate the sale, which a successful discount must send.
        validations = ServiceConfiguration::eventBus().listen<ValidateTransaction>([this](const ValidateTransaction &) { ++validated; });
    }
    // The bus is reached through a static service and the listener captures this fixture, so it
    // must be removed before the fixture is destroyed.
    void TearDown() override { ServiceConfiguration::eventBus().cancel(validations); }

    // maxDiscount is an amount of money, not a percent, and 0 stands for no maximum. The dialog
    // works on the fixture's sale, so a saved discount can be read from its cart.
    std::unique_ptr<POSDiscountDetailsState> dialog(double maxDiscount, bool bypass, double total = 200)
    {
        return std::make_unique<POSDiscountDetailsState>(
            sale, POSDiscountDetailsState::Limits{total, QStringLiteral("SAR"), bypass, maxDiscount}, appModel, presenter);
    }
    bool save(POSDiscountDetailsState &state)
    {
        const bool saved = await(state.onSave());
        // Lets the event loop run once after the save, so that an event delivered late is counted
        // before the test looks at validated.
        QTest::qWait(0);
        return saved;
    }

    POSCustomerTransaction sale;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    bool approves = true;
    int prompts = 0;
    int validated = 0;
    EventBus::ListenerId validations = 0;
};

// Amount and percent are two views of one discount on a total of 200: 5 percent gives 10.00, 10
// percent gives 20.00, and an amount of 50 gives 25.00 percent. Opening the dialog fills both
// fields without counting as a change.
TEST_F(POSDiscountDetailsTest, FieldsFollowEachOther)
{
    sale.cart()->setDiscountPercent(5);
    const auto state = dialog(0, false);
    EXPECT_EQ(state->valueText(), QStringLiteral("10.00"));
    EXPECT_EQ(state->percentText(), QStringLiteral("5.00"));
    EXPECT_FALSE(state->hasChanges());

    state->percentEdited(QStringLiteral("10"));
    EXPECT_EQ(state->valueText(), QStringLiteral("20.00"));
    state->amountEdited(QStringLiteral("50"));
    EXPECT_EQ(state->percentText(), QStringLiteral("25.00"));
    EXPECT_TRUE(state->hasChanges());

    int resets = 0;
    QObject::connect(state.get(), &POSDiscountDetailsState::amountReset, [&] { ++resets; });
    // Clearing the amount means no discount: both values go to 0.00, and the signal fires once so
    // that a view can refresh its field.
    state->amountEdited(QString());
    EXPECT_EQ(state->valueText(), QStringLiteral("0.00"));
    EXPECT_EQ(state->percentText(), QStringLiteral("0.00"));
    EXPECT_EQ(resets, 1);
}

// A percent of a total that is zero or negative has no use, and a division by zero must not reach
// the fields, so the other field stays at 0.00 in both directions.
TEST_F(POSDiscountDetailsTest, ATotalOfZeroOrLessGivesNoDiscount)
{
    for (const double total : {0.0, -10.0}) {
        const auto state = dialog(0, false, total);
        state->amountEdited(QStringLiteral("5"));
        EXPECT_EQ(state->percentText(), QStringLiteral("0.00")) << total;
        state->percentEdited(QStringLiteral("50"));
        EXPECT_EQ(state->valueText(), QStringLiteral("0.00")) << total;
    }
}

// Two limits apply in turn. The maximum can be passed with the bypass right and an approval; the
// total cannot be passed at all, so 250 on a sale of 200 fails even when approved.
TEST_F(POSDiscountDetailsTest, SavingChecksTheMaximumAndTheTotal)
{
    // approvalRecorded is true only where an approval was needed, given and followed by a save. A
    // null toast means that nothing is shown, which holds for a refused approval too, since the
    // user has just declined it.
    struct Case
    {
        const char *name;
        double maxDiscount;
        bool bypass;
        bool approves;
        const char *amount;
        bool saved;
        const char *toast;
        bool approvalRecorded;
    } const cases[] = {
        {"within the maximum", 30, false, true, "20", true, nullptr, false},
        {"above without the right", 30, false, true, "40", false, "The discount exceeds the maximum allowed: 30.00 SAR", false},
        {"above, approved", 30, true, true, "40", true, nullptr, true},
        {"above, refused", 30, true, false, "40", false, nullptr, false},
        {"no maximum, above the total", 0, false, true, "250", false, "The discount exceeds the maximum allowed: 200.00", false},
        {"approved but above the total", 30, true, true, "250", false, "The discount exceeds the maximum allowed: 200.00", false},
    };
    for (const Case &c : cases) {
        // The sale and the counters are shared by all rows, so what an earlier row saved or
        // recorded is cleared before the next dialog opens.
        sale.cart()->setDiscountPercent(0);
        sale.bypassGrandTotalDiscountValidations = false;
        sale.approvedDiscount = 0;
        presenter.toasts.clear();
        validated = 0;
        approves = c.approves;
        const auto state = dialog(c.maxDiscount, c.bypass);
        state->amountEdited(QString::fromLatin1(c.amount));
        EXPECT_EQ(save(*state), c.saved) << c.name;
        EXPECT_EQ(presenter.toasts, c.toast ? QStringList{QString::fromLatin1(c.toast)} : QStringList{}) << c.name;
        EXPECT_EQ(sale.bypassGrandTotalDiscountValidations, c.approvalRecorded) << c.name;
        EXPECT_DOUBLE_EQ(sale.approvedDiscount, c.approvalRecorded ? std::stod(c.amount) : 0) << c.name;
        // The cart stores a percent, and on a total of 200 that is half the amount: 20 becomes 10
        // percent and 40 becomes 20 percent. A refused save has to leave the 0 set above.
        const double percent = c.saved ? std::stod(c.amount) / 2 : 0;
        EXPECT_DOUBLE_EQ(sale.cart()->discountPercent(), percent) << c.name;
        // Validation is requested once for a save that succeeds and not at all for one that fails.
        EXPECT_EQ(validated, c.saved ? 1 : 0) << c.name;
    }
}

// save() starts the work without giving back a result to await, so the event loop is run before
// the signal count is read. The first call must do nothing, as no field was edited.
TEST_F(POSDiscountDetailsTest, SaveActsOnlyAfterAnEdit)
{
    const auto state = dialog(0, false);
    int saves = 0;
    QObject::connect(state.get(), &POSDiscountDetailsState::saved, [&] { ++saves; });
    state->save();
    QTest::qWait(0);
    EXPECT_EQ(saves, 0);
    state->percentEdited(QStringLiteral("10"));
    state->save();
    QTest::qWait(0);
    EXPECT_EQ(saves, 1);
    // The percent in the cart confirms that the signal stands for a discount really applied.
    EXPECT_DOUBLE_EQ(sale.cart()->discountPercent(), 10);
}

} // namespace
