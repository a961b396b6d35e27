#include "payment_entry_fixture.h"

#include "controls/app_dialog_service.h"
#include "support/scene_window.h"

using namespace PaymentEntryFixture;

namespace {

// The payment entry with a customer, an amount and three of seven invoices selected, on a
// landscape and a portrait till, in English and Arabic.
class PaymentEntryScreenshot : public Base, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override
    {
        Base::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        QJsonArray rows{invoiceRow(QStringLiteral("INV-A"), QStringLiteral("60")), invoiceRow(QStringLiteral("INV-B"), QStringLiteral("70")),
                        invoiceRow(QStringLiteral("INV-C"), QStringLiteral("-30"))};
        for (int index = 4; index <= 7; ++index)
            rows.append(invoiceRow(QStringLiteral("INV-%1").arg(index, 4, 10, QLatin1Char('0')), QStringLiteral("%1.50").arg(index * 25)));
        setInvoices(rows);
    }
    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        Base::TearDown();
    }

    void showEntry(QSize size)
    {
        ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    required property POSPaymentEntryController entryController
    POSPaymentEntryScreen { anchors.fill: parent; controller: window.entryController }
)qml"),
                                 size, {{QStringLiteral("entryController"), QVariant::fromValue(controller.get())}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->stateName() == QStringLiteral("masterDataLoaded"); }, 5000));
        controller->selectCustomer(customerRow());
        await(controller->getUnpaidInvoices());
        const auto entry = stateAs<POSInvoicesLoadedState>();
        ASSERT_NE(entry, nullptr);
        controller->setAmount(100);
        select(*entry, {QStringLiteral("INV-C"), QStringLiteral("INV-A"), QStringLiteral("INV-B")});
    }

    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

} // namespace

TEST_P(PaymentEntryScreenshot, Landscape)
{
    showEntry(QSize(1280, 800));
    m_scene.capture(QStringLiteral("payment_entry_landscape"));
    EXPECT_EQ(m_scene.find(QStringLiteral("invoiceAllocated_INV-C"))->property("text").toString(), QStringLiteral("-30.00"));
    EXPECT_NE(m_scene.find(QStringLiteral("invoicesSeeAll")), nullptr) << "six of seven rows";
}

TEST_P(PaymentEntryScreenshot, Portrait)
{
    showEntry(QSize(480, 900));
    m_scene.capture(QStringLiteral("payment_entry_portrait"));
    EXPECT_EQ(m_scene.find(QStringLiteral("invoiceAllocated_INV-B"))->property("text").toString(), QStringLiteral("70.00"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PaymentEntryScreenshot, ::testing::Values("en", "ar"));
