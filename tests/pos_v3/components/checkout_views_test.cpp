/*
 * Drives the paid amount field and the discount dialog with key events and checks both the focus
 * and what reaches the payment lines or the cart. SetUp puts one line worth 200 in the cart and
 * waits for an active window, since the focus checks depend on it. A dialog test opens the dialog
 * as a pending task, waits for the percentage field to take the focus, sends keys and then awaits
 * the task: true means saved, an invalid value means closed without saving.
 */
#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"
#include "support/scene_window.h"
#include "support/test_time.h"

namespace {

// Keyboard rules of the checkout parts: where the focus starts, Tab, Enter, Ctrl+S and Escape.
class CheckoutViews : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override
    {
        POSItem source(QStringLiteral("ITEM"), QStringLiteral("Item"));
        source.priceListRate = 200;
        source.defaultUOM = QStringLiteral("Box");
        CartLinePtr line = CartLine::fromItem({}, LocalizedObject(QStringLiteral("SAR"), QStringLiteral("SAR")), source, 0);
        line->setEnteredQuantity(1);
        m_sale.cart()->replaceLines({line});
        // A failed ASSERT in SetUp skips the test body, so the tests use the window without
        // checking it again.
        ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    required property POSAmountFieldsController amounts
    POSAmountFieldsWidget { controller: window.amounts }
)qml"),
                                 QSize(1280, 800), {{QStringLiteral("amounts"), QVariant::fromValue(&m_amounts)}}));
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_scene.window(), TestTime::limit(5000)));
    }
    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
    }

    // The dialog is given the state's address, so the caller's state has to live until the
    // returned task has been awaited.
    QCoro::Task<QVariant> openDiscount(POSDiscountDetailsState &state)
    {
        return m_dialogs.showLandscapePopup(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSDiscountDetailsWidget.qml")),
                                            {{QStringLiteral("state"), QVariant::fromValue(&state)}});
    }
    // Null while no item has the focus, which is why the waits test it before reading
    // objectName().
    [[nodiscard]] QQuickItem *focused() const { return m_scene.window()->activeFocusItem(); }

    POSCustomerTransaction m_sale;
    POSPaymentLinesPtr m_lines = std::make_shared<POSPaymentLines>(QList<LocalizedObject>{{QStringLiteral("Cash"), QStringLiteral("Cash")}});
    POSLoadedStateValues m_selection;
    POSAmountFieldsController m_amounts{m_lines, &m_selection, 200};
    AppModel m_appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter m_presenter;
    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

TEST_F(CheckoutViews, PaidAmountTakesTheFocusInLandscapeAndTypingUpdatesTheRemaining)
{
    // amountPaidField wraps the input; the focus lands on the item in its field property. The
    // QPointer turns null if that item is destroyed during the wait.
    const QPointer<QQuickItem> paid = m_scene.find(QStringLiteral("amountPaidField"))->property("field").value<QQuickItem *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid && paid->hasActiveFocus(); }, TestTime::limit(5000)));
    m_scene.type(QStringLiteral("150"));
    // 200 - 150 = 50, with cash as the only method. The same typing also has to reach the shared
    // payment line as a number.
    EXPECT_EQ(m_amounts.remainingText(), QStringLiteral("50.00"));
    EXPECT_DOUBLE_EQ(m_lines->lines().at(0).amount, 150);
    m_scene.type(QStringLiteral("x"));
    // While it is being edited the text stays as typed, so 150 and not 150.00.
    EXPECT_EQ(m_amounts.paidText(), QStringLiteral("150")) << "letters are not taken";
}

TEST_F(CheckoutViews, DiscountDialogStartsInThePercentageAndSavesWithCtrlS)
{
    POSDiscountDetailsState state(m_sale, {200, QStringLiteral("SAR"), false, 0}, m_appModel, m_presenter);
    auto shown = openDiscount(state);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("discountPercentField"); }, TestTime::limit(5000)));
    QTest::keyClick(m_scene.window(), Qt::Key_S, Qt::ControlModifier);
    // Nothing signals that a save did not happen, so a short spell of event processing gives a
    // wrong one time to finish the task.
    QTest::qWait(50);
    EXPECT_FALSE(shown.isReady()) << "Ctrl+S before an edit does nothing";

    m_scene.type(QStringLiteral("15"));
    // 15 percent of the 200 passed to the state.
    EXPECT_EQ(state.valueText(), QStringLiteral("30.00"));
    QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("saveDiscount"));
    // On through the dialog's close button back to the amount.
    for (int presses = 0; presses < 3 && focused()->objectName() != QStringLiteral("discountAmountField"); ++presses)
        QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("discountAmountField"));
    // The focus is now in the amount field: the shortcut has to work away from the percentage too,
    // and the cart still gets 15 percent.
    QTest::keyClick(m_scene.window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(await(std::move(shown)), QVariant(true));
    EXPECT_DOUBLE_EQ(m_sale.cart()->discountPercent(), 15);
}

TEST_F(CheckoutViews, DiscountDialogSavesWithEnterOnTheButtonAndEscapeClosesWithoutSaving)
{
    POSDiscountDetailsState refused(m_sale, {200, QStringLiteral("SAR"), false, 0}, m_appModel, m_presenter);
    auto first = openDiscount(refused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("discountPercentField"); }, TestTime::limit(5000)));
    // An edit is made first, so that Escape has something to discard.
    m_scene.type(QStringLiteral("5"));
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    EXPECT_FALSE(await(std::move(first)).isValid());
    EXPECT_DOUBLE_EQ(m_sale.cart()->discountPercent(), 0);

    // A fresh state, so nothing typed into the first dialog carries over.
    POSDiscountDetailsState state(m_sale, {200, QStringLiteral("SAR"), false, 0}, m_appModel, m_presenter);
    auto second = openDiscount(state);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("discountPercentField"); }, TestTime::limit(5000)));
    m_scene.type(QStringLiteral("5"));
    QTest::keyClick(m_scene.window(), Qt::Key_Tab);
    // Return reaches the save button because Tab moved the focus there from the percentage.
    QTest::keyClick(m_scene.window(), Qt::Key_Return);
    EXPECT_EQ(await(std::move(second)), QVariant(true));
    EXPECT_DOUBLE_EQ(m_sale.cart()->discountPercent(), 5);
}

} // namespace
