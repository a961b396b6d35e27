/*
 * Checks what the address editor controller presents: labels, marks on missing fields, titles of
 * the chosen lookups and the toast of a refused save. Each test builds a controller through
 * editor(), either empty or on a stored address, and drives it with setters and lookup choices.
 * The lookup lists at the top are linked by id, so the chosen country decides which cities are
 * offered.
 */
#include "pos_v3/components/customer_address_editor_controller.h"

#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// Id first, title second; the two differ so that a check on Home cannot pass with T-HOME.
const QList<LocalizedObject> editorTypes{{QStringLiteral("T-HOME"), QStringLiteral("Home")}};
const QList<Country> editorCountries{{QStringLiteral("SA"), QStringLiteral("Saudi Arabia"), QStringLiteral("sa")},
                               {QStringLiteral("EG"), QStringLiteral("Egypt"), QStringLiteral("eg")}};
// The last value is the id of the country the city belongs to, just as the last value of an area
// is the id of its city. Egypt has exactly one city here, Cairo.
const QList<POSCity> editorCities{{QStringLiteral("RUH"), QStringLiteral("Riyadh"), QStringLiteral("SA")},
                            {QStringLiteral("CAI"), QStringLiteral("Cairo"), QStringLiteral("EG")}};
const QList<POSArea> editorAreas{{QStringLiteral("OLY"), QStringLiteral("Olaya"), QStringLiteral("RUH")}};

// A choice carries only the id; the controller finds the title itself, such as Egypt for EG.
QVariantMap lookupEntry(const QString &id)
{
    return {{QStringLiteral("id"), id}};
}

class CustomerAddressEditorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { useEnglish(); }

    // No address means a new one. The services stay empty, so a test here must not get as far as
    // sending an address.
    std::unique_ptr<CustomerAddressEditorController> editor(std::optional<CustomerAddress> address)
    {
        CustomerAddressEditorState::Options options{editorTypes, editorCountries, editorCities, editorAreas, customer, std::move(address), {}};
        return std::make_unique<CustomerAddressEditorController>(options, addressList);
    }

    POSCustomerPtr customer = std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Huda"), 0, 0);
    QList<CustomerAddress> addressList;
};

} // namespace

TEST_F(CustomerAddressEditorControllerTest, RequiredFieldsOfANewAddressStartMarkedAndTextFieldsFollowTheirText)
{
    const auto fresh = editor(std::nullopt);
    EXPECT_EQ(fresh->line1Label(), QStringLiteral("Address line 1"));
    EXPECT_EQ(fresh->line2Label(), QStringLiteral("Address line 2"));
    EXPECT_TRUE(fresh->titleMissing() && fresh->line1Missing() && fresh->typeMissing() && fresh->countryMissing() && fresh->cityMissing());
    EXPECT_FALSE(fresh->line2Missing() || fresh->areaMissing());

    fresh->setAddressTitle(QStringLiteral("Home"));
    EXPECT_FALSE(fresh->titleMissing());
    // The optional second line is marked once it was emptied again.
    fresh->setAddressLine2(QStringLiteral("Flat 4"));
    fresh->setAddressLine2(QString());
    EXPECT_TRUE(fresh->line2Missing());
    // A lookup field keeps the mark it started with.
    fresh->chooseCountry(lookupEntry(QStringLiteral("SA")));
    EXPECT_TRUE(fresh->countryMissing());

    const CustomerAddress stored{QStringLiteral("A-1"), QStringLiteral("C-1"), editorCountries[0], editorCities[0], editorAreas[0],
                                 QStringLiteral("T-HOME"), QStringLiteral("Home"), QStringLiteral("King Fahd Road"), std::nullopt};
    const auto shown = editor(stored);
    EXPECT_FALSE(shown->titleMissing() || shown->line1Missing() || shown->typeMissing() || shown->countryMissing() || shown->cityMissing());
    EXPECT_EQ(shown->addressType(), QStringLiteral("Home"));
    EXPECT_EQ(shown->areaTitle(), QStringLiteral("Olaya"));
}

TEST_F(CustomerAddressEditorControllerTest, ANewCountryOffersItsCitiesAndEmptiesTheCityAndArea)
{
    const CustomerAddress stored{QStringLiteral("A-1"), QStringLiteral("C-1"), editorCountries[0], editorCities[0], editorAreas[0],
                                 QStringLiteral("T-HOME"), QStringLiteral("Home"), QStringLiteral("King Fahd Road"), std::nullopt};
    const auto shown = editor(stored);
    // Created after the editor, so the count covers the choice alone and not the construction.
    QSignalSpy cityChoices(shown.get(), &CustomerAddressEditorController::citiesOfferedChanged);
    shown->chooseCountry(lookupEntry(QStringLiteral("EG")));
    EXPECT_EQ(cityChoices.count(), 1);
    EXPECT_EQ(shown->countryTitle(), QStringLiteral("Egypt"));
    EXPECT_TRUE(shown->cityTitle().isEmpty());
    EXPECT_TRUE(shown->areaTitle().isEmpty());
    // The size is asserted because first() needs a list that is not empty.
    ASSERT_EQ(shown->citiesOffered().size(), 1);
    EXPECT_EQ(shown->citiesOffered().first().toMap().value(QStringLiteral("title")), QStringLiteral("Cairo"));

    // A text that matched no country leaves none chosen, so the save asks for the required fields.
    shown->chooseCountry(QVariant());
    EXPECT_TRUE(shown->countryTitle().isEmpty());
    // The spy must exist before save(), since the toast may come during the call or later; the
    // wait covers both.
    QSignalSpy toasts(shown.get(), &CustomerAddressEditorController::toast);
    shown->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, TestTime::limit(5000)));
    // First signal, first argument. The expected text is English, so it relies on useEnglish() in
    // SetUp.
    EXPECT_EQ(toasts.first().first().toString(), QStringLiteral("Please fill in the required fields"));
}
