/*
 * Renders the checkout block, the discount dialog and the customer summary parts in a scene
 * window, captures them at 1280x800 and 540x960 and checks a few figures on the way. The payment
 * methods model and the amount fields controller share the same payment lines and selection, so a
 * tap on a card reaches the paid amount through the selection. Language and cart are set before a
 * scene is shown, and each scene is closed before the next size opens.
 */
#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_customer_credit_model.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "support/await.h"
#include "support/fake_policy_presenter.h"
#include "support/scene_window.h"
#include "support/test_time.h"

namespace {

// The title fills both constructor arguments of the item. The rate must be set before fromItem
// builds the line from it, while the quantity goes on the finished line: 40 at quantity 2 is worth
// 80.
CartLinePtr titledLine(const QString &title, double rate, double quantity)
{
    POSItem source(title, title);
    source.priceListRate = rate;
    source.defaultUOM = QStringLiteral("Box");
    CartLinePtr result = CartLine::fromItem({}, LocalizedObject(QStringLiteral("SAR"), QStringLiteral("SAR")), source, 0);
    result->setEnteredQuantity(quantity);
    return result;
}

// The checkout block (two payment methods, the paid amount, the totals with a discount) and the
// sale discount dialog, on a landscape and a portrait till, in English and Arabic.
class CheckoutScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        // 120 x 1 + 40 x 2 = 200, the same total the amount fields controller is given as a fixed
        // number below. Change one and the other has to follow.
        m_sale.cart()->replaceLines({titledLine(QStringLiteral("Panadol"), 120, 1), titledLine(QStringLiteral("Vitamin C"), 40, 2)});
        m_sale.cart()->setDiscountPercent(10);
        // Index 1 is Visa, so 50 is already covered and 150 is left for cash.
        m_lines->setAmount(1, 50);
    }
    void TearDown() override
    {
        // Also reached when an ASSERT ends a test early with a dialog open. The language belongs
        // to a shared instance, so it goes back to English for the tests that run next.
        m_dialogs.surfaces()->closeDialogs();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    bool showCheckout(QSize size)
    {
        // Each required property needs an entry of the same name in the map passed to show();
        // without it QML refuses to create the object.
        const QString body = QStringLiteral(R"qml(
    required property POSPaymentMethodsModel methods
    required property POSAmountFieldsController amounts
    required property POSCart cart
    POSPricingTable { id: totals; cart: window.cart; currency: "SAR"; isExpandable: true }
    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        Column {
            id: column
            x: 16; y: 16
            width: parent.width - 32
            spacing: 16
            POSPaymentMethodSelectorWidget { width: parent.width; model: window.methods; title: qsTr("payment_methods"); showAmounts: true }
            POSAmountFieldsWidget { controller: window.amounts }
            POSPricingTableWidget { width: Math.min(parent.width, 480); table: totals }
        }
    }
)qml");
        return m_scene.show(body, size,
                            {{QStringLiteral("methods"), QVariant::fromValue(&m_methods)},
                             {QStringLiteral("amounts"), QVariant::fromValue(&m_amounts)},
                             {QStringLiteral("cart"), QVariant::fromValue(m_sale.cart())}})
            != nullptr;
    }

    // Members are destroyed in reverse order, so the scene at the end goes before the models its
    // QML points to, and the payment lines and selection outlive the model and controller built on
    // them. Keep this order when adding members.
    POSCustomerTransaction m_sale;
    POSPaymentLinesPtr m_lines = std::make_shared<POSPaymentLines>(
        QList<LocalizedObject>{{QStringLiteral("Cash"), QStringLiteral("Cash")}, {QStringLiteral("Visa"), QStringLiteral("Visa")}});
    POSLoadedStateValues m_selection;
    POSPaymentMethodsModel m_methods{m_lines, &m_selection, QStringLiteral("SAR")};
    // The controller gets a fixed total and no cart, so the 10 percent discount does not lower
    // what is due here.
    POSAmountFieldsController m_amounts{m_lines, &m_selection, 200};
    AppModel m_appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter m_presenter;
    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

TEST_P(CheckoutScreenshot, CheckoutBlockLandscapeAndPortrait)
{
    for (const auto &[size, name] : {std::pair{QSize(1280, 800), QStringLiteral("checkout_block_landscape")},
                                     std::pair{QSize(540, 960), QStringLiteral("checkout_block_portrait")}}) {
        ASSERT_TRUE(showCheckout(size));
        m_amounts.setPaidText(QStringLiteral("120"));
        m_scene.capture(name);
        // 200 - 50 on Visa - 120 typed for cash = 30. The same text is expected in both languages,
        // so digits and decimals must not change in Arabic.
        EXPECT_EQ(m_scene.find(QStringLiteral("remainingField"))->property("text").toString(), QStringLiteral("30.00"));
        // With the card's 50 this passes the total of 200: refused in the field as it is typed.
        m_amounts.setPaidText(QStringLiteral("151"));
        m_scene.capture(name + QStringLiteral("_overpaid"));
        EXPECT_EQ(m_scene.find(QStringLiteral("remainingField"))->property("text").toString(), QStringLiteral("0.00"));
        m_scene.close();
        // The controller outlives the scene, so the typed cash is taken back to 0 before the
        // second size opens.
        m_amounts.setPaidText(QStringLiteral("0"));
    }
}

TEST_P(CheckoutScreenshot, TappingAPaymentCardSelectsIt)
{
    ASSERT_TRUE(showCheckout(QSize(1280, 800)));
    QQuickItem *visa = nullptr;
    // The lambda stores the item it finds, so the click uses the pointer that ended the wait, and
    // the ASSERT keeps a null one from being clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (visa = m_scene.find(QStringLiteral("paymentMethod_1"))) != nullptr; }, TestTime::limit(5000)));
    m_scene.click(visa);
    // The paid field was not touched: choosing Visa in the shared selection is enough to make the
    // controller show the 50 set in SetUp.
    EXPECT_EQ(m_selection.selectedPaymentMethod(), 1);
    EXPECT_EQ(m_amounts.paidText(), QStringLiteral("50.00"));
    m_scene.close();
}

TEST_P(CheckoutScreenshot, DiscountDialog)
{
    for (const bool landscape : {true, false}) {
        ASSERT_TRUE(showCheckout(landscape ? QSize(1280, 800) : QSize(540, 960)));
        // The dialog is given the address of this local, so its task is awaited before the end of
        // the pass destroys the state.
        POSDiscountDetailsState state(m_sale, {200, QStringLiteral("SAR"), true, 30}, m_appModel, m_presenter);
        const QUrl view(QStringLiteral("qrc:/Vendora/pos_v3/components/POSDiscountDetailsWidget.qml"));
        const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(&state)}};
        auto shown = landscape ? m_dialogs.showLandscapePopup(view, properties) : m_dialogs.showBottomSheetWithoutTitle(view, properties);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("discountPercentField")) != nullptr; }, TestTime::limit(5000)));
        m_scene.capture(landscape ? QStringLiteral("discount_dialog_landscape") : QStringLiteral("discount_dialog_portrait"));
        AppDialogService::current()->closeTopmost();
        await(std::move(shown));
        m_scene.close();
    }
}

TEST_P(CheckoutScreenshot, CustomerSummaryPartsAndNotes)
{
    // The figures agree with each other, 500 - 120.5 = 379.5, and the check below expects the last
    // one with two decimals.
    m_selection.setCustomerBalance(POSCustomerBalance{120.5, 500, 379.5});
    POSCustomerCreditModel credit(&m_selection);
    for (const auto &[size, name] : {std::pair{QSize(1280, 800), QStringLiteral("customer_summary_landscape")},
                                     std::pair{QSize(540, 960), QStringLiteral("customer_summary_portrait")}}) {
        ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    required property POSCustomerCreditModel credit
    Column {
        x: 16; y: 16
        width: parent.width - 32
        spacing: 16
        CustomerInformationWidget { customerName: "Amal Haddad"; customerGroup: "Retail"; phone: "+966501234567" }
        CustomerInformationWidget {}
        POSCustomerCredit { credit: window.credit }
        POSPartyTypeWidget {}
        POSSelectedContractingWidget { contractor: "Tawuniya"; contract: "Gold 2026" }
        POSSelectedContractingWidget { contract: "Gold 2026" }
        POSNotesWidget { width: parent.width; notes: "Deliver after 5 pm"; needsReview: true }
    }
)qml"),
                                 size, {{QStringLiteral("credit"), QVariant::fromValue(&credit)}}));
        m_scene.capture(name);
        EXPECT_EQ(m_scene.find(QStringLiteral("availableCredit"))->property("text").toString(), QStringLiteral("379.50"));
        m_scene.close();
    }
}

// Runs each of the four tests twice, once per language code that SetUp reads through GetParam().
INSTANTIATE_TEST_SUITE_P(Languages, CheckoutScreenshot, ::testing::Values("en", "ar"));

} // namespace
