/*
 * Tests the address editor's state without a view: choosing lookups, saving a new address and
 * saving a changed one. The options carry two fake services that record what they receive in
 * sentAddresses and answer from newId and accepts, so a test sets the answer first, saves, and
 * then compares what was sent with what the lists hold. An accepted save must show up both in
 * addressList and in the customer's own addresses, while a refused one must leave addressList as
 * it was.
 */
#include "pos_v3/components/customer_address_editor_state.h"

#include "support/await.h"
#include "support/pos_session_fixture.h"

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// Lookups whose ids differ from their titles, so a title taken for an id shows.
const QList<LocalizedObject> stateTypes{{QStringLiteral("T-HOME"), QStringLiteral("Home")}, {QStringLiteral("T-WORK"), QStringLiteral("Work")}};
const QList<Country> stateCountries{{QStringLiteral("SA"), QStringLiteral("Saudi Arabia"), QStringLiteral("sa")},
                               {QStringLiteral("EG"), QStringLiteral("Egypt"), QStringLiteral("eg")}};
// Two Saudi cities and one Egyptian, so the number offered tells which country is chosen.
const QList<POSCity> stateCities{{QStringLiteral("RUH"), QStringLiteral("Riyadh"), QStringLiteral("SA")},
                            {QStringLiteral("JED"), QStringLiteral("Jeddah"), QStringLiteral("SA")},
                            {QStringLiteral("CAI"), QStringLiteral("Cairo"), QStringLiteral("EG")}};
const QList<POSArea> stateAreas{{QStringLiteral("OLY"), QStringLiteral("Olaya"), QStringLiteral("RUH")},
                           {QStringLiteral("ZAM"), QStringLiteral("Zamalek"), QStringLiteral("CAI")}};

// Built anew on each call, so it serves both as the starting address and as an untouched copy to
// compare with later.
CustomerAddress storedAddress()
{
    return {QStringLiteral("A-1"), QStringLiteral("C-1"), stateCountries[0], stateCities[0], stateAreas[0], QStringLiteral("T-HOME"),
            QStringLiteral("Home"), QStringLiteral("King Fahd Road"), std::nullopt};
}

class CustomerAddressEditorStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useEnglish();
        // addresses is optional and must hold a list before it is dereferenced for the copy. From
        // here on the two lists are separate, so a save has to update each of them.
        customer->addresses = QList<CustomerAddress>{storedAddress()};
        addressList = *customer->addresses;
    }

    CustomerAddressEditorState::Options options(std::optional<CustomerAddress> address)
    {
        CustomerAddressEditorState::Options result{stateTypes, stateCountries, stateCities, stateAreas, customer, std::move(address), {}};
        // The address comes in by value, so the coroutine owns its copy. The answer is read when
        // the service is called, not when the options are built, so newId and accepts can be
        // changed between saves.
        result.services.createAddress = [this](CustomerAddress sent) -> QCoro::Task<std::optional<QString>> {
            sentAddresses << sent;
            std::optional<QString> id = newId;
            co_return id;
        };
        result.services.updateCustomerAddress = [this](CustomerAddress sent) -> QCoro::Task<bool> {
            sentAddresses << sent;
            co_return accepts;
        };
        return result;
    }

    POSCustomerPtr customer = std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Huda"), 0, 0);
    QList<CustomerAddress> addressList;
    QList<CustomerAddress> sentAddresses;
    // No id stands for a refused creation.
    std::optional<QString> newId = QStringLiteral("A-2");
    bool accepts = true;
};

TEST_F(CustomerAddressEditorStateTest, ChoosingACountryOrACityClearsWhatHangsOnIt)
{
    CustomerAddressEditorState editor(options(storedAddress()), addressList);
    // Riyadh and Jeddah for Saudi Arabia, then Olaya as the only area of Riyadh.
    EXPECT_EQ(editor.citiesOffered().size(), 2);
    EXPECT_EQ(editor.areasOffered().size(), 1);
    EXPECT_EQ(editor.addressType, QStringLiteral("Home"));
    editor.chooseCountry(QStringLiteral("EG"));
    EXPECT_FALSE(editor.city());
    EXPECT_FALSE(editor.area());
    ASSERT_EQ(editor.citiesOffered().size(), 1);
    EXPECT_EQ(editor.citiesOffered().first().id, QStringLiteral("CAI"));
    editor.chooseCity(QStringLiteral("CAI"));
    editor.chooseArea(QStringLiteral("ZAM"));
    editor.chooseCity(QStringLiteral("CAI"));
    EXPECT_TRUE(editor.area()) << "the same city again keeps the area";
}

TEST_F(CustomerAddressEditorStateTest, NewAddressIsSentWithTheChosenIdsAndJoinsBothLists)
{
    CustomerAddressEditorState editor(options(std::nullopt), addressList);
    editor.addressTitle = QStringLiteral("Office");
    editor.addressLine1 = QStringLiteral("Tahrir Street");
    editor.addressType = QStringLiteral("Work");
    editor.chooseCountry(QStringLiteral("EG"));
    // The city is still missing here. The refusal must come before the service is called, and the
    // same editor must be able to save once the city is chosen.
    const auto incomplete = await(editor.save());
    EXPECT_EQ(incomplete.message, AppLocalizations::text(QStringLiteral("enter_required_fields")));
    EXPECT_TRUE(sentAddresses.isEmpty());

    editor.chooseCity(QStringLiteral("CAI"));
    EXPECT_TRUE(await(editor.save()).closes);
    ASSERT_EQ(sentAddresses.size(), 1);
    const CustomerAddress &sent = sentAddresses.first();
    EXPECT_EQ(sent.customerId, QStringLiteral("C-1"));
    EXPECT_EQ(sent.country.id, QStringLiteral("EG"));
    EXPECT_EQ(sent.city.id, QStringLiteral("CAI"));
    // The editor holds the title Work; the matching id has to be found for sending.
    EXPECT_EQ(sent.addressType, QStringLiteral("T-WORK"));
    // A new address has no id until the service answers with A-2, which the entry added to
    // addressList then carries.
    EXPECT_FALSE(sent.addressId);
    ASSERT_EQ(addressList.size(), 2);
    EXPECT_EQ(addressList.last().addressId, QStringLiteral("A-2"));
    EXPECT_EQ(customer->addresses->size(), 2);
    EXPECT_FALSE(editor.isBusy());
}

TEST_F(CustomerAddressEditorStateTest, RefusedCreationKeepsTheEditorOpen)
{
    newId.reset();
    CustomerAddressEditorState editor(options(std::nullopt), addressList);
    editor.addressTitle = QStringLiteral("Office");
    editor.addressLine1 = QStringLiteral("Tahrir Street");
    editor.addressType = QStringLiteral("Work");
    editor.chooseCountry(QStringLiteral("EG"));
    editor.chooseCity(QStringLiteral("CAI"));
    EXPECT_FALSE(await(editor.save()).closes);
    // Only the address from SetUp is there.
    EXPECT_EQ(addressList.size(), 1);
}

TEST_F(CustomerAddressEditorStateTest, ChangedAddressReplacesTheOldOneOnlyWhenAccepted)
{
    CustomerAddressEditorState unchanged(options(storedAddress()), addressList);
    EXPECT_EQ(await(unchanged.save()).message, AppLocalizations::text(QStringLiteral("no_changes")));
    EXPECT_TRUE(sentAddresses.isEmpty());

    accepts = false;
    CustomerAddressEditorState refused(options(storedAddress()), addressList);
    refused.addressLine2 = QStringLiteral("Floor 2");
    EXPECT_FALSE(await(refused.save()).closes);
    // Compares with a fresh copy of the stored address, so the refused Floor 2 must not have
    // leaked into the list.
    EXPECT_EQ(addressList.first(), storedAddress());

    accepts = true;
    // Each attempt gets its own editor, so the edit made in the refused one plays no part here.
    CustomerAddressEditorState changed(options(storedAddress()), addressList);
    changed.addressLine2 = QStringLiteral("Floor 2");
    EXPECT_TRUE(await(changed.save()).closes);
    // Still one entry: the change takes the place of A-1 and is not added behind it.
    ASSERT_EQ(addressList.size(), 1);
    EXPECT_EQ(addressList.first().addressId, QStringLiteral("A-1"));
    EXPECT_EQ(addressList.first().addressLine2, QStringLiteral("Floor 2"));
    EXPECT_EQ(customer->addresses->first().addressLine2, QStringLiteral("Floor 2"));
}

} // namespace
