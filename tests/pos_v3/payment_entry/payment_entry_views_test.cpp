/*
 * Shows the payment entry screen in a real window and drives it by keyboard, checking what the
 * keys do to the controller's state and to the open dialogs. SetUp supplies seven invoices, loads
 * the scene around the controller, then chooses a customer and fetches the invoices. The order
 * matters: a customer is chosen once the master data is loaded, and the tests start when the
 * invoice controls exist.
 */
#include "payment_entry_fixture.h"

#include "controls/app_dialog_service.h"
#include "support/scene_window.h"
#include "support/test_time.h"

using namespace PaymentEntryFixture;

namespace {

// Keyboard rules of the portrait payment entry: Tab reaches the amount and the invoices, Enter
// acts on the focused control, Escape closes the see-all sheet.
class PaymentEntryViews : public Base
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override
    {
        Base::SetUp();
        QJsonArray rows;
        for (int index = 1; index <= 7; ++index)
            rows.append(invoiceRow(QStringLiteral("INV-%1").arg(index), QStringLiteral("%1").arg(index * 10)));
        setInvoices(rows);
        ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    required property POSPaymentEntryController entryController
    POSPaymentEntryScreen { anchors.fill: parent; controller: window.entryController }
)qml"),
                                 QSize(480, 900), {{QStringLiteral("entryController"), QVariant::fromValue(controller.get())}}));
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_scene.window(), TestTime::limit(5000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->stateName() == QStringLiteral("masterDataLoaded"); }, TestTime::limit(5000)));
        controller->selectCustomer(customerRow());
        await(controller->getUnpaidInvoices());
        // The controls appear after the state changes, so the loaded state alone does not mean a
        // test can find them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("invoicesCheckAll")) != nullptr; }, TestTime::limit(2000)));
    }
    void TearDown() override
    {
        // The scene was given a raw pointer to the controller, so the dialogs and the window go
        // before the base fixture is torn down.
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
        Base::TearDown();
    }

    [[nodiscard]] QQuickItem *focused() const { return m_scene.window()->activeFocusItem(); }
    void key(Qt::Key key) const { QTest::keyClick(m_scene.window(), key); }

    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

} // namespace

TEST_F(PaymentEntryViews, TabGoesFromTheAmountToTheInvoicesAndEnterSelectsOne)
{
    // Focus goes to the inner field, the item that takes the typed text, and not to the control
    // around it.
    QQuickItem *amount = m_scene.find(QStringLiteral("paymentEntryAmount"))->property("field").value<QQuickItem *>();
    amount->forceActiveFocus();
    m_scene.type(QStringLiteral("25"));
    EXPECT_EQ(stateAs<POSInvoicesLoadedState>()->amount(), 25);

    QStringList visited;
    // At most twelve Tabs: a focus chain that never reaches INV-1 ends the loop and fails below
    // with the names it visited.
    for (int step = 0; step < 12 && !visited.contains(QStringLiteral("invoiceCheck_INV-1")); ++step) {
        key(Qt::Key_Tab);
        visited << (focused() ? focused()->objectName() : QString());
    }
    ASSERT_TRUE(visited.contains(QStringLiteral("invoiceCheck_INV-1"))) << visited.join(QLatin1Char(',')).toStdString();
    key(Qt::Key_Return);
    const auto entry = stateAs<POSInvoicesLoadedState>();
    ASSERT_EQ(entry->selectedInvoices().size(), 1);
    // INV-1 owes 10, so of the 25 typed it takes 10 and no more.
    EXPECT_EQ(entry->invoices().at(0)->allocatedAmount(), 10);
}

TEST_F(PaymentEntryViews, EscapeClosesTheSeeAllSheet)
{
    QMetaObject::invokeMethod(m_scene.find(QStringLiteral("invoicesSeeAll")), "pressed");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(2000)));
    key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(2000)));
}
