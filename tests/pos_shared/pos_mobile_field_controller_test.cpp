/*
 * Drives a phone field's controller without any view: the tests set a country, dial code, number
 * or filter and read back what the controller makes of them. The fixture gives each test its own
 * controller, but translations and the current language live in the AppLocalizations singleton, so
 * the teardown puts English back for the tests that follow.
 */
#include "pos_shared/pos_mobile_field_controller.h"

#include "app_localizations.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class MobileFieldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AppLocalizations::instance().loadTranslations(); }
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    POSMobileFieldController m_field;
};

} // namespace

TEST_F(MobileFieldTest, StartsOnSaudiArabiaAndFollowsTheProfilesCountry)
{
    EXPECT_EQ(m_field.isoCode(), QStringLiteral("SA"));
    EXPECT_EQ(m_field.dialCode(), QStringLiteral("+966"));

    // The code is taken in any case and read back in capitals: "eg" becomes "EG".
    m_field.setIsoCode(QStringLiteral("eg"));
    EXPECT_EQ(m_field.isoCode(), QStringLiteral("EG"));
    EXPECT_EQ(m_field.dialCode(), QStringLiteral("+20"));

    // An empty code goes back to the starting country instead of keeping Egypt.
    m_field.setIsoCode(QString());
    EXPECT_EQ(m_field.isoCode(), QStringLiteral("SA"));
    EXPECT_EQ(m_field.dialCode(), QStringLiteral("+966"));

    // A dial code given with the field stays until the user picks a country.
    m_field.setDialCode(QStringLiteral("+971"));
    m_field.setIsoCode(QStringLiteral("AE"));
    EXPECT_EQ(m_field.dialCode(), QStringLiteral("+971"));
    m_field.selectCountry(QStringLiteral("KW"));
    EXPECT_EQ(m_field.dialCode(), QStringLiteral("+965"));
}

TEST_F(MobileFieldTest, NumbersAreCheckedWithLibphonenumberOnceTyped)
{
    struct Case
    {
        const char *isoCode;
        const char *number;
        bool valid;
    };
    // The same digits, 1001234567, pass for EG and fail for SA, so the verdict hangs on the
    // country. A leading 0 is accepted, and an empty number counts as valid.
    const Case cases[] = {
        {"SA", "501234567", true},   {"SA", "0501234567", true}, {"SA", "12345", false},
        {"SA", "1001234567", false}, {"EG", "1001234567", true}, {"SA", "", true},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(std::string(item.isoCode) + " " + item.number);
        // A new controller for each case, so that no number or error carries over from the one
        // before.
        POSMobileFieldController field;
        field.setIsoCode(QString::fromLatin1(item.isoCode));
        EXPECT_TRUE(field.errorText().isEmpty());
        field.edit(QString::fromLatin1(item.number));
        EXPECT_EQ(field.isValid(), item.valid);
        EXPECT_EQ(field.errorText().isEmpty(), item.valid);
    }

    // This field is still on SA, so the signal carries the digits behind +966, once for the one
    // edit.
    QSignalSpy edited(&m_field, &POSMobileFieldController::phoneNumberEdited);
    m_field.edit(QStringLiteral("501234567"));
    EXPECT_EQ(m_field.phoneNumber(), QStringLiteral("+966501234567"));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.constFirst().constFirst().toString(), QStringLiteral("+966501234567"));
}

TEST_F(MobileFieldTest, CountriesAreNamedInTheAppsLanguageAndFiltered)
{
    // Reads the list anew at each call, so it shows the filter and language of that moment.
    const auto names = [this] {
        QStringList names;
        for (const QVariant &country : m_field.countries())
            names.append(country.toMap().value(QStringLiteral("name")).toString());
        return names;
    };
    EXPECT_GT(m_field.countries().size(), 200);
    m_field.setCountryFilter(QStringLiteral("+966"));
    ASSERT_EQ(m_field.countries().size(), 1);
    EXPECT_EQ(m_field.countries().constFirst().toMap().value(QStringLiteral("isoCode")), QStringLiteral("SA"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Saudi Arabia")});

    // The +966 filter stays set across the switch, so the same single country comes back under its
    // Arabic name.
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("المملكة العربية السعودية")});
    m_field.setCountryFilter(QStringLiteral("مصر"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("مصر")});
}
