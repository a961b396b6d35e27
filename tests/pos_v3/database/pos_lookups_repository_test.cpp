/*
 * Saves lookup lists such as territories, cities and units through the lookups repository and
 * reads them back. Each test makes one repository over the fixture's database and compares what
 * the getters return, or the row count of the table, with what was saved. The rules under test are
 * that an id is stored once, that a later save keeps rows it does not name, and that a list with
 * an invalid value is not stored at all.
 */
#include "pos_v3/database/repositories/pos_lookups_repository.h"
#include "pos_store_fixture.h"
#include "support/await.h"

namespace {

class POSLookupsRepositoryTest : public POSStoreTest
{
protected:
    POSLookupsRepository repository() { return POSLookupsRepository(m_database); }
};

// Keeps the order of the values, since the tests compare it, and dereferences id and title, so
// both must be set.
QStringList lookupIdsAndTitles(const auto &values)
{
    QStringList texts;
    for (const auto &value : values)
        texts << *value.id + QLatin1Char('=') + *value.title;
    return texts;
}

POSCityEntity city(const QString &id, const QString &title, const QString &countryId)
{
    POSCityEntity row;
    row.id = id;
    row.title = title;
    row.countryId = countryId;
    return row;
}

TEST_F(POSLookupsRepositoryTest, LocalizedListsReadBackWhatWasSaved)
{
    auto lookups = repository();
    const QList<LocalizedObject> values{{QStringLiteral("A"), QStringLiteral("Alpha")},
                                        {QStringLiteral("B"), QStringLiteral("Beta")}};
    // Each row pairs a table with its save and read calls, as the repository has a separate pair
    // of methods per list. The lambdas hold lookups by reference, so it must outlive the cases.
    struct Case
    {
        const char *table;
        std::function<QCoro::Task<>(QList<LocalizedObject>)> save;
        std::function<QCoro::Task<QList<LocalizedObject>>()> read;
    };
    const std::vector<Case> cases{
        {"POSTerritoryEntity", [&](auto v) { return lookups.saveTerritories(v); }, [&] { return lookups.getTerritories(); }},
        {"POSCustomerTypeEntity", [&](auto v) { return lookups.saveCustomerTypes(v); }, [&] { return lookups.getCustomerTypes(); }},
        {"POSCustomerGroupEntity", [&](auto v) { return lookups.saveCustomerGroups(v); }, [&] { return lookups.getCustomerGroups(); }},
        {"POSItemGroupEntity", [&](auto v) { return lookups.saveItemGroups(v); }, [&] { return lookups.getItemGroups(); }},
        {"AddressTypeEntity", [&](auto v) { return lookups.saveAddressTypes(v); }, [&] { return lookups.getAddressTypes(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        // An empty first read shows that the pairs tested earlier did not write into this list.
        EXPECT_TRUE(await(c.read()).isEmpty());
        // The list is saved twice: the count must stay 2, not 4, because the second save replaces
        // the rows of the same id.
        await(c.save(values));
        await(c.save(values));
        EXPECT_EQ(lookupIdsAndTitles(await(c.read())), QStringList({QStringLiteral("A=Alpha"), QStringLiteral("B=Beta")}));
        EXPECT_EQ(count(QLatin1String(c.table)), 2);
    }
}

TEST_F(POSLookupsRepositoryTest, ALaterListReplacesRowsOfTheSameIdAndKeepsTheOthers)
{
    auto lookups = repository();
    await(lookups.saveCities({city("C1", "Cairo", "EG"), city("C2", "Giza", "EG")}));
    await(lookups.saveCities({city("C1", "New Cairo", "EG")}));

    const auto cities = await(lookups.getCities());
    // The replaced C1 is read back after C2, the row that was left alone, which is why back()
    // below is C1.
    EXPECT_EQ(lookupIdsAndTitles(cities), QStringList({QStringLiteral("C2=Giza"), QStringLiteral("C1=New Cairo")}));
    EXPECT_EQ(cities.back().countryId, QStringLiteral("EG"));
}

TEST_F(POSLookupsRepositoryTest, RowListsReadBackAsTheirValues)
{
    auto lookups = repository();
    POSAreaEntity area;
    area.cityId = QStringLiteral("C1");
    area.id = QStringLiteral("AR1");
    area.title = QStringLiteral("Maadi");
    POSCountryEntity country;
    // Code and id differ here, so a mix-up of the two would show in the check of the code.
    country.code = QStringLiteral("EG");
    country.id = QStringLiteral("Egypt");
    country.title = QStringLiteral("Egypt");
    POSDrugActiveIngredientEntity ingredient;
    ingredient.groupId = QStringLiteral("G1");
    ingredient.id = QStringLiteral("PARA");
    ingredient.title = QStringLiteral("Paracetamol");
    await(lookups.saveAreas({area}));
    await(lookups.saveCountries({country}));
    await(lookups.saveActiveIngredients({ingredient}));

    const auto areas = await(lookups.getAreas());
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas[0].id, QStringLiteral("AR1"));
    EXPECT_EQ(areas[0].cityId, QStringLiteral("C1"));
    const auto countries = await(lookups.getCountries());
    ASSERT_EQ(countries.size(), 1);
    EXPECT_EQ(countries[0].code, QStringLiteral("EG"));
    EXPECT_EQ(lookupIdsAndTitles(await(lookups.getActiveIngredients())), QStringList({QStringLiteral("PARA=Paracetamol")}));
}

TEST_F(POSLookupsRepositoryTest, UnitOfMeasureByIdCarriesItsWholeNumberFlag)
{
    auto lookups = repository();
    UOMEntity box;
    box.id = QStringLiteral("Box");
    box.mustBeWholeNumber = true;
    UOMEntity kilo;
    // The flag is not set for Kg, so the check below also covers what an untouched flag reads back
    // as.
    kilo.id = QStringLiteral("Kg");
    await(lookups.saveUOM({box, kilo}));

    EXPECT_TRUE(await(lookups.getUOMById(QStringLiteral("Box")))->mustBeWholeNumber);
    EXPECT_FALSE(await(lookups.getUOMById(QStringLiteral("Kg")))->mustBeWholeNumber);
    // An unknown id gives an empty optional, not an error.
    EXPECT_EQ(await(lookups.getUOMById(QStringLiteral("Strip"))), std::nullopt);
}

TEST_F(POSLookupsRepositoryTest, AValueWithoutTitleFailsItsListAndWritesNothingOfIt)
{
    auto lookups = repository();
    // T1 is valid and comes first, so a count of 0 shows that the list is saved as a whole or not
    // at all.
    const auto error = awaitFailure(lookups.saveTerritories(
        {{QStringLiteral("T1"), QStringLiteral("North")}, {QStringLiteral("T2"), std::nullopt}}));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(count(QStringLiteral("POSTerritoryEntity")), 0);
}

} // namespace
