#include "controls/app_dialog_service.h"
#include "pos_v3/components/customer_address_editor_controller.h"
#include "pos_v3/components/customer_details_confirmation.h"
#include "pos_v3/components/pos_customer_details_controller.h"
#include "pos_v3/controllers/pos_customer_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace POSSessionFixture;

namespace {

const QList<LocalizedObject> roundTripGroups{{QStringLiteral("Retail"), QStringLiteral("Retail")}};
const QList<LocalizedObject> roundTripTypes{{QStringLiteral("Individual"), QStringLiteral("Individual")}};
const QList<LocalizedObject> roundTripTerritories{{QStringLiteral("Cairo"), QStringLiteral("Cairo")}};
const POSCustomerDetailsController::AddressLookups addressLookups{
    {{QStringLiteral("T-HOME"), QStringLiteral("Home")}},
    {{QStringLiteral("EG"), QStringLiteral("Egypt"), QStringLiteral("eg")}},
    {{QStringLiteral("CAI"), QStringLiteral("Cairo"), QStringLiteral("EG")}},
    {{QStringLiteral("MAA"), QStringLiteral("Maadi"), QStringLiteral("CAI")}}};

QVariantMap titledEntry(const QString &id, const QString &title)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

// The customer form and its address editor driven as the cashier does, through the customer
// controller to the fake service, with the dialogs they open answered here.
class CustomerRoundTripTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        sale().initFromProfile(till.session->profileData());
        sale().setState(std::make_shared<POSMasterDataLoadedState>(till.session->sharedProfileData(), sale().paymentLines()));
    }
    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        POSServiceTest::TearDown();
    }

    POSCustomerTransaction &sale() { return *till.session->currentTransaction(); }
    POSCustomerPtr stored(const QString &id)
    {
        const auto customers = await(till.manager->databaseController().getCustomerRepository());
        return await(customers->getCustomerById(id));
    }

    std::unique_ptr<POSCustomerDetailsController> form(POSCustomerPtr customer)
    {
        POSCustomerDetailsState::Options options{roundTripGroups, roundTripTypes, roundTripTerritories, controller.defaultCountryCode(), customer, std::nullopt, {}};
        if (customer)
            options.customerServices = controller.customerServices();
        else
            options.saveCallback = [this](POSCustomerPtr created) { return controller.createCustomer(std::move(created)); };
        return std::make_unique<POSCustomerDetailsController>(options, addressLookups);
    }

    // The object the topmost dialog was opened with under that property name.
    template<typename T>
    T *topmost(const char *property)
    {
        AppSurfaceModel &surfaces = *m_dialogs.surfaces();
        if (surfaces.rowCount() == 0)
            return nullptr;
        const QVariantMap options = surfaces.data(surfaces.index(surfaces.rowCount() - 1), AppSurfaceModel::OptionsRole).toMap();
        return qobject_cast<T *>(options.value(QStringLiteral("properties")).toMap().value(QString::fromLatin1(property)).value<QObject *>());
    }

    // Says "proceed" to the open question and waits for the service's answer; the question
    // closes when it says it is done, as its view does.
    void proceed()
    {
        auto *question = topmost<CustomerDetailsConfirmation>("question");
        ASSERT_NE(question, nullptr);
        QSignalSpy done(question, &CustomerDetailsConfirmation::done);
        question->proceed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !question->isBusy(); }, TestTime::limit(5000)));
        if (!done.isEmpty())
            m_dialogs.closeTopmost();
        QTest::qWait(10);
    }

    // Saves the open address editor; it closes when it says so, as its view does.
    void saveAddress(CustomerAddressEditorController &editor)
    {
        QSignalSpy closed(&editor, &CustomerAddressEditorController::closed);
        editor.save();
        ASSERT_TRUE(closed.wait(TestTime::limit(5000)));
        m_dialogs.closeTopmost(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openDialogs() == 0; }, TestTime::limit(5000)));
    }

    [[nodiscard]] int openDialogs() const { return m_dialogs.surfaces()->rowCount(); }
    [[nodiscard]] size_t calls(const char *method, const char *path) const
    {
        return service.requestsTo(QString::fromLatin1(method), QString::fromLatin1(path)).size();
    }

    AppDialogService m_dialogs{nullptr};
    FakePolicyPresenter presenter;
    Till till;
    POSCustomerController controller{model, till.session, POSTransactionType::sales,
                                     UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), presenter,
                                     [] { return true; }, [] { return false; }};
};

} // namespace

TEST_F(CustomerRoundTripTest, ACustomerWithTwoPhonesAnEmailAndAnAddressIsCreatedReadBackChangedAndTrimmed)
{
    // Created in one save: the name, two phones and an e-mail.
    const auto creation = form(nullptr);
    creation->setCustomerName(QStringLiteral("Mona Adel"));
    creation->setPhone(0, QStringLiteral("1001234567"), QStringLiteral("+201001234567"));
    creation->addPhone();
    creation->setPhone(1, QStringLiteral("1101234567"), QStringLiteral("+201101234567"));
    creation->addEmail();
    creation->setEmail(0, QStringLiteral("mona@example.com"));
    QSignalSpy closed(creation.get(), &POSCustomerDetailsController::closed);
    await(creation->saveNow());
    EXPECT_EQ(closed.count(), 1);
    const auto created = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/create-customer"));
    ASSERT_EQ(created.size(), 1u);
    for (const char *sent : {"+201001234567", "+201101234567", "mona@example.com", "Mona Adel"})
        EXPECT_TRUE(created.front().body.contains(sent)) << sent;

    // Read back from this device's store under the service's id, and shown in the details form.
    ASSERT_TRUE(sale().customer());
    EXPECT_EQ(sale().customer()->id, QStringLiteral("CUST-NEW"));
    const POSCustomerPtr customer = stored(QStringLiteral("CUST-NEW"));
    ASSERT_NE(customer, nullptr);
    const auto details = form(customer);
    ASSERT_EQ(details->state().phoneRows().size(), 2);
    EXPECT_EQ(details->state().phoneRows().at(1).number.phoneNumber, QStringLiteral("+201101234567"));
    ASSERT_EQ(details->state().emailRows().size(), 1);
    EXPECT_EQ(details->state().emailRows().first().text, QStringLiteral("mona@example.com"));

    // An address added through its editor reaches the service, the form and the store.
    details->addAddress();
    auto *editor = topmost<CustomerAddressEditorController>("controller");
    ASSERT_NE(editor, nullptr);
    editor->setAddressTitle(QStringLiteral("Home"));
    editor->setAddressLine1(QStringLiteral("5 Nile St"));
    editor->chooseAddressType(titledEntry(QStringLiteral("T-HOME"), QStringLiteral("Home")));
    editor->chooseCountry(titledEntry(QStringLiteral("EG"), QStringLiteral("Egypt")));
    editor->chooseCity(titledEntry(QStringLiteral("CAI"), QStringLiteral("Cairo")));
    editor->chooseArea(titledEntry(QStringLiteral("MAA"), QStringLiteral("Maadi")));
    saveAddress(*editor);
    EXPECT_EQ(calls("POST", "/api/pos/add-customer-address"), 1u);
    ASSERT_EQ(details->addressTitles(), QStringList{QStringLiteral("Home")});
    EXPECT_EQ(details->state().addressList().first().addressId, QStringLiteral("ADDR-2"));
    EXPECT_EQ(details->state().addressList().first().area->id, QStringLiteral("MAA"));

    // Edited: the changed address replaces the old one. The service answers with the id it keeps.
    const QJsonObject kept{{QStringLiteral("customerId"), QStringLiteral("CUST-NEW")}, {QStringLiteral("addressId"), QStringLiteral("ADDR-2")},
                           {QStringLiteral("address"), QStringLiteral("7 Nile St, Maadi")}};
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/pos/update-customer-address"),
                   QJsonObject{{QStringLiteral("data"), kept}, {QStringLiteral("errorMessage"), QJsonValue()}});
    details->editAddress(0);
    editor = topmost<CustomerAddressEditorController>("controller");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->addressLine1(), QStringLiteral("5 Nile St"));
    editor->setAddressLine1(QStringLiteral("7 Nile St"));
    saveAddress(*editor);
    const auto updated = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/update-customer-address"));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_TRUE(updated.front().body.contains("7 Nile St"));
    EXPECT_EQ(details->state().addressList().size(), 1);
    EXPECT_EQ(details->state().addressList().first().addressLine1, QStringLiteral("7 Nile St"));

    // A further phone and e-mail, each sent by its own button.
    details->addPhone();
    details->setPhone(2, QStringLiteral("1201234567"), QStringLiteral("+201201234567"));
    details->sendPhone(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->state().phoneRows().at(2).number.isPending; }, TestTime::limit(5000)));
    EXPECT_EQ(calls("POST", "/api/pos/create-customer-phone"), 1u);
    details->addEmail();
    details->setEmail(1, QStringLiteral("mona.work@example.com"));
    details->sendEmail(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->state().emailRows().at(1).isCreated(); }, TestTime::limit(5000)));
    EXPECT_EQ(calls("POST", "/api/pos/create-customer-email"), 1u);

    // Deleted one by one, each after its question.
    details->removePhone(1);
    EXPECT_EQ(calls("DELETE", "/api/pos/delete-customer-phone"), 0u);
    proceed();
    EXPECT_EQ(calls("DELETE", "/api/pos/delete-customer-phone"), 1u);
    EXPECT_EQ(details->state().phoneRows().size(), 2);
    details->removeEmail(0);
    proceed();
    EXPECT_EQ(calls("DELETE", "/api/pos/delete-customer-email"), 1u);
    ASSERT_EQ(details->state().emailRows().size(), 1);
    EXPECT_EQ(details->state().emailRows().first().text, QStringLiteral("mona.work@example.com"));
    details->removeAddress(0);
    proceed();
    EXPECT_EQ(calls("DELETE", "/api/pos/delete-customer-address"), 1u);
    EXPECT_TRUE(details->addressTitles().isEmpty());
    EXPECT_EQ(openDialogs(), 0);

    const POSCustomerPtr after = stored(QStringLiteral("CUST-NEW"));
    EXPECT_EQ(after->phone, QStringLiteral("+201001234567"));
    QStringList phones;
    for (const POSCustomerPhone &phone : after->mobileNumbers.value_or(QList<POSCustomerPhone>()))
        phones << phone.phone;
    EXPECT_EQ(phones, QStringList{QStringLiteral("+201201234567")});
    EXPECT_TRUE(after->addresses.value_or(QList<CustomerAddress>()).isEmpty());
}

TEST_F(CustomerRoundTripTest, ARefusedDeletionKeepsTheQuestionAndARefusedNotesUpdateKeepsTheForm)
{
    POSCustomerPtr customer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali"));
    customer->phone = QStringLiteral("+201000000001");
    customer->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C-1"), QStringLiteral("+201000000002")}};
    CustomerAddress home;
    home.addressId = QStringLiteral("ADDR-1");
    home.customerId = QStringLiteral("C-1");
    home.addressTitle = QStringLiteral("Home");
    customer->addresses = QList<CustomerAddress>{home};
    const auto details = form(customer);

    const QJsonObject refusal{{QStringLiteral("data"), QJsonValue()}, {QStringLiteral("errorMessage"), QStringLiteral("Refused by the service")}};
    service.onJson(QStringLiteral("DELETE"), QStringLiteral("/api/pos/delete-customer-phone"), refusal, 400);
    service.onJson(QStringLiteral("DELETE"), QStringLiteral("/api/pos/delete-customer-address"), refusal, 400);
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/pos/update-customer"), refusal, 400);

    // A phone: the question stays for another try, the row stays.
    details->removePhone(1);
    proceed();
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_EQ(details->state().phoneRows().size(), 2);
    m_dialogs.closeTopmost();

    // An address: the question closes either way, the address stays.
    details->removeAddress(0);
    proceed();
    EXPECT_EQ(openDialogs(), 0);
    EXPECT_EQ(details->addressTitles(), QStringList{QStringLiteral("Home")});

    // Changed notes the service refuses: the form stays open with the service's message.
    details->setNotes(QStringLiteral("Calls after five"));
    QSignalSpy closed(details.get(), &POSCustomerDetailsController::closed);
    await(details->saveNow());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(presenter.toasts.contains(QStringLiteral("Refused by the service")));
    EXPECT_EQ(details->notes(), QStringLiteral("Calls after five"));
    EXPECT_EQ(customer->notes, std::nullopt);
}

TEST_F(CustomerRoundTripTest, RowsTheServiceDoesNotHoldGoWithoutAQuestion)
{
    POSCustomerPtr customer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali"));
    customer->phone = QStringLiteral("+201000000001");
    const auto details = form(customer);
    details->addPhone();
    details->setPhone(1, QStringLiteral("1000000009"), QStringLiteral("+201000000009"));
    details->addEmail();
    details->removePhone(1);
    details->removeEmail(0);
    EXPECT_EQ(openDialogs(), 0);
    EXPECT_EQ(details->state().phoneRows().size(), 1);
    EXPECT_TRUE(details->state().emailRows().isEmpty());
    EXPECT_EQ(calls("DELETE", "/api/pos/delete-customer-phone"), 0u);

    // A new customer has no addresses to add to yet.
    const auto creation = form(nullptr);
    EXPECT_TRUE(creation->isAddAddressDisabled());
    creation->addAddress();
    EXPECT_EQ(openDialogs(), 0);
}
