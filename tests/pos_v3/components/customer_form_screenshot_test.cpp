/*
 * Shows the customer form directly in a window, for a new and for a stored customer, and checks
 * typing, Escape and its look. A helper builds the controller from fixed options, and another
 * binds it to the form's QML and passes the close signal on to the window. The test body owns the
 * controller while the window only refers to it, so the window is closed before the controller
 * goes.
 */
#include "controls/app_dialog_service.h"
#include "pos_v3/components/pos_customer_details_controller.h"
#include "support/scene_window.h"

#include <QSignalSpy>

namespace {

const QList<LocalizedObject> formGroups{{QStringLiteral("Retail"), QStringLiteral("Retail")}};
const QList<LocalizedObject> formTypes{{QStringLiteral("Individual"), QStringLiteral("Individual")}};
const QList<LocalizedObject> formTerritories{{QStringLiteral("Riyadh"), QStringLiteral("Riyadh")}};

// Unlike a bare customer, this one fills the notes, an address and a second number with another
// dial code, so the capture covers those parts of the form too. The address has nothing but a
// title.
POSCustomerPtr customerWithNotes()
{
    auto customer = std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Huda Saleh"), 0, 0);
    customer->customerGroup = formGroups.first();
    customer->customerType = formTypes.first();
    customer->territory = formTerritories.first();
    customer->phone = QStringLiteral("+966501234567");
    customer->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C-1"), QStringLiteral("+201001234567")}};
    customer->email = QStringLiteral("huda@example.com");
    CustomerAddress home;
    home.addressTitle = QStringLiteral("Home");
    customer->addresses = QList<CustomerAddress>{home};
    customer->notes = QStringLiteral("Prefers a call");
    return customer;
}

// The customer form for a new and for a stored customer, on a landscape and a portrait till, in English and Arabic.
class CustomerFormView : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override
    {
        // Dialogs go before the window, and the language goes back to English because the next
        // test shares the same instance.
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    std::unique_ptr<POSCustomerDetailsController> form(POSCustomerPtr customer)
    {
        POSCustomerDetailsState::Options options{formGroups, formTypes, formTerritories, QStringLiteral("SA"), std::move(customer), std::nullopt, {}};
        // Stores nothing and returns at once; the tests here never save.
        options.saveCallback = [](POSCustomerPtr) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        // Asks options.customer and not the parameter, which was moved from above and is null by
        // now.
        if (options.customer)
            options.customerServices = CustomerServices{};
        return std::make_unique<POSCustomerDetailsController>(options);
    }

    bool showForm(POSCustomerDetailsController &controller, QSize size)
    {
        // The width is capped at 640: a 1280 window gives 640, a 540 window gives 508. The window
        // declares its own closeRequested signal so that C++ can listen for the form's.
        return m_scene.show(QStringLiteral(R"qml(
    required property POSCustomerDetailsController form
    signal closeRequested()
    POSCustomerDetailsWidget {
        objectName: "customerForm"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 640)
        height: parent.height - 100
        controller: window.form
        focus: true
        onCloseRequested: window.closeRequested()
    }
)qml"),
                            size, {{QStringLiteral("form"), QVariant::fromValue(&controller)}})
            != nullptr;
    }

    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

// Keys go to the active window, which the screenshots' shared display cannot promise.
TEST_P(CustomerFormView, FocusStartsInTheNameAndEscapeCloses)
{
    const auto creation = form(nullptr);
    ASSERT_TRUE(showForm(*creation, QSize(1280, 800)));
    // Typed without clicking a field first, so the text reaches the name only if the focus starts
    // there.
    m_scene.type(QStringLiteral("Huda"));
    EXPECT_EQ(creation->customerName(), QStringLiteral("Huda"));
    // The signal is declared in QML and has no C++ member to point to, hence the SIGNAL text. The
    // spy must exist before the key is pressed.
    QSignalSpy closing(m_scene.window(), SIGNAL(closeRequested()));
    QTest::keyClick(m_scene.window(), Qt::Key_Escape);
    // Read without a wait, so the signal has to come while the key is being handled.
    EXPECT_EQ(closing.count(), 1);
    m_scene.close();
}

TEST_P(CustomerFormView, NewAndStoredCustomerFormsScreenshot)
{
    for (const bool landscape : {true, false}) {
        const QSize size = landscape ? QSize(1280, 800) : QSize(540, 960);
        const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");

        const auto creation = form(nullptr);
        ASSERT_TRUE(showForm(*creation, size));
        // Set through the controller instead of typed, so this capture does not depend on the
        // window having the keyboard.
        creation->setCustomerName(QStringLiteral("Huda"));
        m_scene.capture(QStringLiteral("customer_form_new_") + layout);
        // Closed before the stored customer's form takes over the same scene, and while the
        // controller it shows is still alive.
        m_scene.close();

        const auto details = form(customerWithNotes());
        ASSERT_TRUE(showForm(*details, size));
        m_scene.capture(QStringLiteral("customer_form_details_") + layout);
        m_scene.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CustomerFormView, ::testing::Values("en", "ar"));

} // namespace
