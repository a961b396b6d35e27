/*
 * Tests the state behind the customer form in its two modes, without a window. With no customer it
 * is a creation form, whose save hands one whole customer to saveCallback; with a customer it is a
 * detail form, whose phones, e-mails and addresses go to the services one by one and whose save
 * sends changed notes. The fixture builds the options for either mode, records the calls made and
 * gives the answer a test has set. Detail tests keep the customer pointer they passed in, so they
 * can check that the customer changes only along with the service's agreement.
 */
#include "pos_v3/components/pos_customer_details_state.h"

#include "support/await.h"
#include "support/pos_session_fixture.h"

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// Two groups are needed so that the customer's own choice, the second, can be told from the
// default, the first.
const QList<LocalizedObject> detailsGroups{{QStringLiteral("Retail"), QStringLiteral("Retail")}, {QStringLiteral("Wholesale"), QStringLiteral("Wholesale")}};
const QList<LocalizedObject> detailsTypes{{QStringLiteral("Individual"), QStringLiteral("Individual")}};
const QList<LocalizedObject> detailsTerritories{{QStringLiteral("Riyadh"), QStringLiteral("Riyadh")}};

// Gives a new customer on each call, because the forms change the one they are given. Its main
// phone and one further number make two phone rows; its main e-mail and two further ones make
// three e-mail rows.
POSCustomerPtr customerWithEmails()
{
    auto customer = std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Huda"), 0, 0);
    customer->customerGroup = detailsGroups.at(1);
    customer->customerType = detailsTypes.first();
    customer->territory = detailsTerritories.first();
    // Saudi and Egyptian numbers are mixed so that the region has to come from the number and not
    // from the form's default.
    customer->phone = QStringLiteral("+966501234567");
    customer->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C-1"), QStringLiteral("+201001234567")}};
    customer->email = QStringLiteral("huda@example.com");
    customer->emails = QList<POSCustomerEmail>{{QStringLiteral("C-1"), QStringLiteral("h2@example.com")},
                                               {QStringLiteral("C-1"), QStringLiteral("h3@example.com")}};
    CustomerAddress home;
    home.addressId = QStringLiteral("A-1");
    home.customerId = QStringLiteral("C-1");
    home.addressTitle = QStringLiteral("Home");
    customer->addresses = QList<CustomerAddress>{home};
    customer->notes = QStringLiteral("old notes");
    customer->nationalId = QStringLiteral("1010");
    return customer;
}

// The customer services as calls recorded and answers set per test.
class POSCustomerDetailsStateTest : public ::testing::Test
{
protected:
    // Several tests compare message texts such as "Invalid E-mail", which depend on the language.
    void SetUp() override { useEnglish(); }

    // Without a customer the result describes a creation form and carries no services. The
    // callbacks capture the fixture, so a form built from these options must not outlive the test.
    POSCustomerDetailsState::Options options(POSCustomerPtr customer = nullptr)
    {
        POSCustomerDetailsState::Options result{detailsGroups, detailsTypes, detailsTerritories, QStringLiteral("SA"), std::move(customer), std::nullopt, {}};
        result.saveCallback = [this](POSCustomerPtr sent) -> QCoro::Task<std::optional<QString>> {
            // Recorded even when the creation is refused. A null `created` therefore means that
            // save never got as far as the callback.
            created = sent;
            std::optional<QString> failure = creationFailure;
            co_return failure;
        };
        // The check reads result.customer because the parameter was moved from above and is empty
        // by now.
        if (result.customer) {
            CustomerServices services;
            services.deleteCustomerPhone = [this](QString id, QString phone) -> QCoro::Task<bool> {
                // The call is noted before the answer is given, so refused calls show up in the
                // list too.
                calls << QStringLiteral("deletePhone %1 %2").arg(id, phone);
                co_return answer;
            };
            services.createCustomerPhone = [this](CustomerPhone phone) -> QCoro::Task<bool> {
                calls << QStringLiteral("createPhone %1 %2").arg(phone.customerId, phone.phone);
                co_return answer;
            };
            services.deleteCustomerEmail = [this](QString id, QString email) -> QCoro::Task<bool> {
                calls << QStringLiteral("deleteEmail %1 %2").arg(id, email);
                co_return answer;
            };
            services.createCustomerEmail = [this](CustomerEmail email) -> QCoro::Task<bool> {
                calls << QStringLiteral("createEmail %1 %2").arg(email.customerId, email.email);
                co_return answer;
            };
            services.deleteCustomerAddress = [this](QString id, QString addressId) -> QCoro::Task<bool> {
                calls << QStringLiteral("deleteAddress %1 %2").arg(id, addressId);
                co_return answer;
            };
            services.updateCustomer = [this](POSCustomerPtr sent) -> QCoro::Task<bool> {
                // The id and notes are optional; an unset one appears as empty text in the record.
                calls << QStringLiteral("update %1 %2").arg(sent->id.value_or(QString()), sent->notes.value_or(QString()));
                co_return answer;
            };
            result.customerServices = services;
        }
        return result;
    }

    QStringList calls;
    // Read when a service runs, not when the options are built, so a test can refuse a call and
    // then accept the next on the same form.
    bool answer = true;
    POSCustomerPtr created;
    // Unset means the creation succeeds; a text is the refusal shown to the user.
    std::optional<QString> creationFailure;
};

TEST_F(POSCustomerDetailsStateTest, NewFormStartsWithOneEmptyPhoneRowAndTheFirstChoices)
{
    POSCustomerDetailsState form(options());
    ASSERT_EQ(form.phoneRows().size(), 1);
    EXPECT_TRUE(form.phoneRows().first().text.isEmpty());
    // The empty row takes its region from the country code in the options, before any number
    // exists.
    EXPECT_EQ(form.phoneRows().first().number.isoCode, QStringLiteral("SA"));
    EXPECT_FALSE(form.phoneRows().first().number.phoneNumber);
    EXPECT_TRUE(form.emailRows().isEmpty());
    EXPECT_TRUE(form.addressList().isEmpty());
    EXPECT_EQ(form.selectedCustomerGroup->id, QStringLiteral("Retail"));
    EXPECT_EQ(form.selectedTerritory->id, QStringLiteral("Riyadh"));
    EXPECT_TRUE(form.hasAddNewPhoneEnabled());
    EXPECT_TRUE(form.hasAddNewEmailEnabled());
    // The only phone row of a new form cannot be removed, so the form keeps a place for its main
    // number.
    EXPECT_FALSE(form.canRemovePhone(0));
}

TEST_F(POSCustomerDetailsStateTest, DetailFormShowsTheCustomersOwnValues)
{
    POSCustomerDetailsState form(options(customerWithEmails()));
    EXPECT_EQ(form.selectedCustomerGroup->id, QStringLiteral("Wholesale"));
    EXPECT_EQ(form.customerName, QStringLiteral("Huda"));
    ASSERT_EQ(form.phoneRows().size(), 2);
    // The row shows the national part: +966501234567 without its dial code 966 is 501234567.
    EXPECT_EQ(form.phoneRows()[0].text, QStringLiteral("501234567"));
    EXPECT_EQ(form.phoneRows()[1].text, QStringLiteral("1001234567"));
    // Region and dial code are read from the stored number, +201001234567, although the form's own
    // country is SA.
    EXPECT_EQ(form.phoneRows()[1].number.isoCode, QStringLiteral("EG"));
    EXPECT_EQ(form.phoneRows()[1].number.dialCode, QStringLiteral("20"));
    EXPECT_FALSE(form.phoneRows()[1].number.isPending);
    ASSERT_EQ(form.emailRows().size(), 3);
    EXPECT_TRUE(form.emailRows()[2].isCreated());
    // Row 0 is the customer's main e-mail and stays; the further ones can go.
    EXPECT_FALSE(form.canRemoveEmail(0));
    EXPECT_TRUE(form.canRemoveEmail(1));
    EXPECT_EQ(form.notes, QStringLiteral("old notes"));
}

TEST_F(POSCustomerDetailsStateTest, DetailFormWithoutPhonesCannotAddOne)
{
    auto customer = customerWithEmails();
    // Both sources of phone rows have to be unset, the main number and the further ones.
    customer->phone.reset();
    customer->mobileNumbers.reset();
    POSCustomerDetailsState form(options(customer));
    EXPECT_TRUE(form.phoneRows().isEmpty());
    EXPECT_FALSE(form.hasAddNewPhoneEnabled());
}

// One validator input with its expected outcome. The message and the effect on the save are
// separate, since a text may be reported as wrong without making the form invalid.
struct FieldCase
{
    const char *name;
    QString text;
    // Used by the phone cases only; the name and e-mail validators take no such argument.
    bool isFirst;
    std::optional<QString> message;
    bool blocksSave;
};

TEST_F(POSCustomerDetailsStateTest, ValidatorsAnswerTheirMessagesAndFlags)
{
    const QString invalidPhone = QStringLiteral("Invalid phone number");
    const std::vector<FieldCase> names{
        {"empty name", QString(), false, QStringLiteral("Invalid Name"), true},
        {"blank name", QStringLiteral("   "), false, std::nullopt, false},
    };
    for (const FieldCase &name : names) {
        // A new form for each case, because a validator leaves its verdict in the form and
        // isValidCustomer would otherwise still reflect the case before.
        POSCustomerDetailsState form(options());
        EXPECT_EQ(form.validateCustomerName(name.text), name.message) << name.name;
        // A new form counts as valid although its name is empty: the flags turn only once a
        // validator has run.
        EXPECT_EQ(form.isValidCustomer(), !name.blocksSave) << name.name;
    }
    const std::vector<FieldCase> emails{
        {"empty e-mail", QString(), false, QStringLiteral("Invalid E-mail"), true},
        {"no domain", QStringLiteral("huda@"), false, QStringLiteral("Invalid E-mail"), true},
        {"no at-sign", QStringLiteral("huda.example.com"), false, QStringLiteral("Invalid E-mail"), true},
        {"well formed", QStringLiteral("huda.s@example.com.sa"), false, std::nullopt, false},
    };
    for (const FieldCase &email : emails) {
        POSCustomerDetailsState form(options());
        EXPECT_EQ(form.validateEmail(email.text), email.message) << email.name;
        EXPECT_EQ(form.isValidCustomer(), !email.blocksSave) << email.name;
    }
    const std::vector<FieldCase> phones{
        {"empty first row", QString(), true, invalidPhone, true},
        {"empty added row", QString(), false, invalidPhone, false},
        {"letters do not parse", QStringLiteral("abc"), true, invalidPhone, false},
        {"too short for the region", QStringLiteral("5012"), true, invalidPhone, true},
        {"valid national", QStringLiteral("501234567"), true, std::nullopt, false},
        {"valid of another region", QStringLiteral("+201001234567"), false, std::nullopt, false},
    };
    for (const FieldCase &phone : phones) {
        POSCustomerDetailsState form(options());
        EXPECT_EQ(form.validateMobileNumber(phone.text, phone.isFirst), phone.message) << phone.name;
        EXPECT_EQ(form.isValidCustomer(), !phone.blocksSave) << phone.name;
    }
}

TEST_F(POSCustomerDetailsStateTest, MissingChoicesKeepTheSaveInert)
{
    auto without = options();
    // With no territory to pick first, the selection stays unset, and that alone makes the form
    // invalid.
    without.territories.clear();
    POSCustomerDetailsState form(without);
    EXPECT_FALSE(form.selectedTerritory);
    EXPECT_FALSE(form.isValidCustomer());
}

TEST_F(POSCustomerDetailsStateTest, CreationSendsTheWholeCustomerFromTheFilledRows)
{
    POSCustomerDetailsState form(options());
    form.customerName = QStringLiteral("Huda");
    // Takes the text as typed and the full international number; the full one is what the customer
    // is sent with.
    form.setPhoneText(0, QStringLiteral("501234567"), QStringLiteral("+966501234567"));
    form.addPhone();
    form.setPhoneText(1, QStringLiteral("1001234567"), QStringLiteral("+201001234567"));
    form.addEmail();
    form.setEmailText(0, QStringLiteral("huda@example.com"));
    // Blank on purpose: it must arrive unset, while the notes below keep their outer spaces.
    form.nationalId = QStringLiteral("  ");
    form.notes = QStringLiteral(" call first ");

    const auto outcome = await(form.save());

    EXPECT_TRUE(outcome.closes);
    ASSERT_TRUE(created);
    // The id is left unset for a new customer.
    EXPECT_FALSE(created->id);
    EXPECT_EQ(created->title, QStringLiteral("Huda"));
    // Row 0 becomes the main phone and only the rows after it go into mobileNumbers, so two rows
    // give a list of one.
    EXPECT_EQ(created->phone, QStringLiteral("+966501234567"));
    ASSERT_TRUE(created->mobileNumbers);
    ASSERT_EQ(created->mobileNumbers->size(), 1);
    // There is no id yet, so the further number refers to the customer by name.
    EXPECT_EQ(created->mobileNumbers->first().customerId, QStringLiteral("Huda"));
    EXPECT_EQ(created->mobileNumbers->first().phone, QStringLiteral("+201001234567"));
    EXPECT_EQ(created->email, QStringLiteral("huda@example.com"));
    // The single e-mail went into the main field, so the list of further ones stays unset rather
    // than empty.
    EXPECT_FALSE(created->emails);
    EXPECT_FALSE(created->nationalId);
    EXPECT_EQ(created->notes, QStringLiteral(" call first "));
    EXPECT_EQ(created->customerGroup.id, QStringLiteral("Retail"));
    // Loading has to end after a refusal as well, or the form would stay blocked; the next test
    // checks that side.
    EXPECT_FALSE(form.isLoading());
}

TEST_F(POSCustomerDetailsStateTest, RefusedCreationKeepsTheFormOpenWithTheMessage)
{
    creationFailure = QStringLiteral("Customer exists");
    POSCustomerDetailsState form(options());
    form.customerName = QStringLiteral("Huda");
    form.setPhoneText(0, QStringLiteral("501234567"), QStringLiteral("+966501234567"));
    const auto outcome = await(form.save());
    EXPECT_FALSE(outcome.closes);
    // The callback's text comes through unchanged as the outcome's message.
    EXPECT_EQ(outcome.message, QStringLiteral("Customer exists"));
    EXPECT_EQ(form.customerName, QStringLiteral("Huda"));
    EXPECT_FALSE(form.isLoading());
}

TEST_F(POSCustomerDetailsStateTest, EmptyAddedRowsBlockTheSave)
{
    POSCustomerDetailsState withPhone(options());
    withPhone.customerName = QStringLiteral("Huda");
    // Name and first phone are filled in properly, so the empty added row is the only thing left
    // to stop the save.
    withPhone.setPhoneText(0, QStringLiteral("501234567"), QStringLiteral("+966501234567"));
    withPhone.addPhone();
    EXPECT_FALSE(await(withPhone.save()).closes);

    POSCustomerDetailsState withEmail(options());
    withEmail.customerName = QStringLiteral("Huda");
    withEmail.setPhoneText(0, QStringLiteral("501234567"), QStringLiteral("+966501234567"));
    withEmail.addEmail();
    EXPECT_FALSE(await(withEmail.save()).closes);
    // Neither save reached the callback.
    EXPECT_FALSE(created);
}

// One save of a detail form: the notes typed, the service's answer, the calls expected and whether
// the form closes. The customer starts with "old notes".
struct NotesCase
{
    const char *name;
    QString notes;
    bool serviceAccepts;
    QStringList calls;
    bool closes;
};

TEST_F(POSCustomerDetailsStateTest, DetailSaveSendsOnlyChangedNotesAndClosesOnlyWhenAccepted)
{
    const std::vector<NotesCase> cases{
        {"unchanged", QStringLiteral("old notes"), true, {}, true},
        {"cleared", QString(), true, {}, true},
        {"blanks", QStringLiteral("  "), true, {}, true},
        {"changed", QStringLiteral("new notes"), true, {QStringLiteral("update C-1 new notes")}, true},
        {"refused", QStringLiteral("new notes"), false, {QStringLiteral("update C-1 new notes")}, false},
    };
    for (const NotesCase &notes : cases) {
        // The record belongs to the fixture and is shared by the cases, so it is emptied for each.
        calls.clear();
        answer = notes.serviceAccepts;
        auto customer = customerWithEmails();
        POSCustomerDetailsState form(options(customer));
        form.notes = notes.notes;
        // Changed in each case to show that a detail save neither sends nor stores it: the
        // customer keeps 1010.
        form.nationalId = QStringLiteral("2020");
        EXPECT_EQ(await(form.save()).closes, notes.closes) << notes.name;
        EXPECT_EQ(calls, notes.calls) << notes.name;
        // The customer takes the new notes only if a call was made and accepted. "changed" expects
        // "new notes"; "cleared" closes without a call and "refused" does not close, so both
        // expect "old notes".
        EXPECT_EQ(customer->notes, notes.closes && !notes.calls.isEmpty() ? notes.notes : QStringLiteral("old notes")) << notes.name;
        EXPECT_EQ(customer->nationalId, QStringLiteral("1010")) << notes.name;
    }
}

TEST_F(POSCustomerDetailsStateTest, DetailPhoneMustBeSentBeforeAnotherIsAdded)
{
    auto customer = customerWithEmails();
    POSCustomerDetailsState form(options(customer));
    // The customer has two stored phones, so the added row is at index 2.
    form.addPhone();
    EXPECT_FALSE(form.hasAddNewPhoneEnabled());
    form.setPhoneText(2, QStringLiteral("551112222"), QStringLiteral("+966551112222"));
    answer = false;
    EXPECT_FALSE(await(form.sendPhone(2)));
    // After a refusal the row is still pending and goes on blocking another one.
    EXPECT_FALSE(form.hasAddNewPhoneEnabled());
    answer = true;
    EXPECT_TRUE(await(form.sendPhone(2)));
    EXPECT_TRUE(form.hasAddNewPhoneEnabled());
    EXPECT_EQ(calls.last(), QStringLiteral("createPhone C-1 +966551112222"));
    // The accepted number has joined the one further number the customer had; the main phone is
    // not in this list.
    EXPECT_EQ(customer->mobileNumbers->size(), 2);
}

TEST_F(POSCustomerDetailsStateTest, RemovingRowsKeepsEachRowsOwnState)
{
    auto customer = customerWithEmails();
    POSCustomerDetailsState form(options(customer));
    // A pending phone goes at once; a stored one only when the service agrees.
    form.addPhone();
    EXPECT_TRUE(await(form.removePhone(2)));
    answer = false;
    EXPECT_FALSE(await(form.removePhone(1)));
    EXPECT_EQ(form.phoneRows().size(), 2);
    answer = true;
    EXPECT_TRUE(await(form.removePhone(1)));
    EXPECT_EQ(form.phoneRows().size(), 1);
    EXPECT_TRUE(customer->mobileNumbers->isEmpty());
    // The same deletion appears twice, once refused and once accepted. The pending row's removal
    // left no call.
    const QStringList deletions{QStringLiteral("deletePhone C-1 +201001234567"), QStringLiteral("deletePhone C-1 +201001234567")};
    EXPECT_EQ(calls, deletions);

    // The edited stored e-mail is deleted under the value the service holds; the third keeps its flag.
    calls.clear();
    // Rows are now the main e-mail, h2, h3 and an empty pending one at index 3.
    form.addEmail();
    form.setEmailText(1, QStringLiteral("typed@example.com"));
    EXPECT_TRUE(await(form.removeEmail(1)));
    ASSERT_EQ(form.emailRows().size(), 3);
    // With h2 gone the later rows move up by one: h3 is at index 1 and still created, the pending
    // row at index 2 and still not. Flags kept by index instead of by row would be off here.
    EXPECT_EQ(form.emailRows()[1].text, QStringLiteral("h3@example.com"));
    EXPECT_TRUE(form.emailRows()[1].isCreated());
    EXPECT_FALSE(form.emailRows()[2].isCreated());
    EXPECT_EQ(calls, QStringList{QStringLiteral("deleteEmail C-1 h2@example.com")});
    EXPECT_EQ(customer->emails->size(), 1);
    // The pending row is still there, so no further one may be added until it is sent or removed.
    EXPECT_FALSE(form.hasAddNewEmailEnabled());
    EXPECT_TRUE(await(form.removeEmail(2)));
    // Still the single deletion of h2, because the pending row went without a call.
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(POSCustomerDetailsStateTest, DetailEmailIsCheckedBeforeItIsSent)
{
    auto customer = customerWithEmails();
    POSCustomerDetailsState form(options(customer));
    form.addEmail();
    form.setEmailText(3, QStringLiteral("not-an-address"));
    // sendEmail answers with the message to show, and an unset value means success, unlike
    // sendPhone, which answers true. The malformed address stops here before a service call.
    EXPECT_EQ(await(form.sendEmail(3)), QStringLiteral("Invalid E-mail"));
    EXPECT_TRUE(calls.isEmpty());
    form.setEmailText(3, QStringLiteral("new@example.com"));
    EXPECT_EQ(await(form.sendEmail(3)), std::nullopt);
    // Sending turns the pending row into a stored one, which allows the next row to be added.
    EXPECT_TRUE(form.emailRows()[3].isCreated());
    EXPECT_TRUE(form.hasAddNewEmailEnabled());
    EXPECT_EQ(calls, QStringList{QStringLiteral("createEmail C-1 new@example.com")});
    EXPECT_EQ(customer->emails->last().email, QStringLiteral("new@example.com"));
}

TEST_F(POSCustomerDetailsStateTest, AddressGoesFromBothListsOnlyWhenTheServiceAgrees)
{
    auto customer = customerWithEmails();
    POSCustomerDetailsState form(options(customer));
    ASSERT_EQ(form.addressList().size(), 1);
    answer = false;
    // A refusal has to leave the address in the form, so that it can be tried again.
    EXPECT_FALSE(await(form.removeAddress(0)));
    EXPECT_EQ(form.addressList().size(), 1);
    answer = true;
    EXPECT_TRUE(await(form.removeAddress(0)));
    EXPECT_TRUE(form.addressList().isEmpty());
    // The customer's own list is still set but empty; it loses the address along with the form's
    // list.
    EXPECT_TRUE(customer->addresses->isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("deleteAddress C-1 A-1"));
}

} // namespace
