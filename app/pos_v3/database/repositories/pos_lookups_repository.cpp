/*
 * Carries lookup lists between the database's DAOs and the values that callers work with. Reading
 * a list awaits one DAO query and rebuilds its rows as values, through localizedValues where an id
 * and a title are enough. Saving runs the other way: five lists are checked and converted by
 * localizedRows, while the other five arrive as entity rows and are moved on to their DAO. The
 * methods share just the database handle, and none of them calls another.
 */
#include "pos_v3/database/repositories/pos_lookups_repository.h"

#include "daos/address_type_dao.h"
#include "daos/pos_area_dao.h"
#include "daos/pos_city_dao.h"
#include "daos/pos_country_dao.h"
#include "daos/pos_customer_group_dao.h"
#include "daos/pos_customer_type_dao.h"
#include "daos/pos_drug_active_ingredient_dao.h"
#include "daos/pos_item_group_dao.h"
#include "daos/pos_territory_dao.h"
#include "daos/unit_of_measurement_dao.h"

#include <stdexcept>

namespace {

// Rows gather in a local vector, so a throw part of the way leaves the caller nothing to store.
// With three values whose second lacks a title, the first row is built, the second value throws,
// and the first row is dropped with the vector. Entity needs id and title members; listName serves
// the error text alone.
template<typename Entity>
std::vector<Entity> localizedRows(const QList<LocalizedObject> &values, const char *listName)
{
    std::vector<Entity> rows;
    rows.reserve(values.size());
    for (const LocalizedObject &value : values) {
        // Presence alone is tested, so an id or title that is there but empty passes. The
        // dereferences below rely on this test.
        if (!value.id || !value.title)
            throw std::invalid_argument(std::string("A lookup value of the ") + listName
                                        + " list has no id or no title; the list was not stored.");
        Entity row;
        row.id = *value.id;
        row.title = *value.title;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Keeps the order in which the DAO gave the rows; no rows give an empty list.
template<typename Entity>
QList<LocalizedObject> localizedValues(const std::vector<Entity> &rows)
{
    QList<LocalizedObject> values;
    values.reserve(qsizetype(rows.size()));
    for (const Entity &row : rows)
        values.append(LocalizedObject(row.id, row.title));
    return values;
}

} // namespace

// Shares ownership of the database. The coroutines below reach it through this object, which must
// therefore outlive any of their tasks still running.
POSLookupsRepository::POSLookupsRepository(std::shared_ptr<POSDatabase> database) : m_database(std::move(database)) {}

QCoro::Task<std::optional<UOMEntity>> POSLookupsRepository::getUOMById(QString id)
{
    co_return co_await m_database->uomDAO().getById(id);
}

QCoro::Task<QList<LocalizedObject>> POSLookupsRepository::getAddressTypes()
{
    co_return localizedValues(co_await m_database->addressTypeDAO().getAddressTypes());
}

QCoro::Task<QList<POSArea>> POSLookupsRepository::getAreas()
{
    QList<POSArea> areas;
    // Built by hand because localizedValues would leave out cityId; the same holds for a city's
    // countryId and a country's code.
    for (const POSAreaEntity &row : co_await m_database->areaDAO().getAreas())
        areas.append(POSArea(row.id, row.title, row.cityId));
    co_return areas;
}

QCoro::Task<QList<POSCity>> POSLookupsRepository::getCities()
{
    QList<POSCity> cities;
    for (const POSCityEntity &row : co_await m_database->cityDAO().getCities())
        cities.append(POSCity(row.id, row.title, row.countryId));
    co_return cities;
}

QCoro::Task<QList<Country>> POSLookupsRepository::getCountries()
{
    QList<Country> countries;
    for (const POSCountryEntity &row : co_await m_database->countryDAO().getCountries())
        countries.append(Country(row.id, row.title, row.code));
    co_return countries;
}

QCoro::Task<QList<LocalizedObject>> POSLookupsRepository::getItemGroups()
{
    co_return localizedValues(co_await m_database->itemGroupDAO().getItemGroups());
}

QCoro::Task<QList<LocalizedObject>> POSLookupsRepository::getCustomerGroups()
{
    co_return localizedValues(co_await m_database->customerGroupDAO().getCustomerGroups());
}

QCoro::Task<QList<LocalizedObject>> POSLookupsRepository::getCustomerTypes()
{
    co_return localizedValues(co_await m_database->customerTypeDAO().getCustomerTypes());
}

QCoro::Task<QList<LocalizedObject>> POSLookupsRepository::getTerritories()
{
    co_return localizedValues(co_await m_database->territoryDAO().getTerritories());
}

QCoro::Task<QList<ActiveIngredient>> POSLookupsRepository::getActiveIngredients()
{
    QList<ActiveIngredient> ingredients;
    for (const POSDrugActiveIngredientEntity &row : co_await m_database->drugActiveIngredientDAO().getData())
        ingredients.append(ActiveIngredient(row.id, row.title));
    co_return ingredients;
}

// The conversion is an argument of saveEntities, so it has finished or thrown before the save is
// called. A throw is kept in the returned task and reaches the caller that awaits it. The four
// savers below work alike.
QCoro::Task<> POSLookupsRepository::saveTerritories(QList<LocalizedObject> values)
{
    co_await m_database->territoryDAO().saveEntities(localizedRows<POSTerritoryEntity>(values, "territory"),
                                                     OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveCustomerTypes(QList<LocalizedObject> values)
{
    co_await m_database->customerTypeDAO().saveEntities(localizedRows<POSCustomerTypeEntity>(values, "customer type"),
                                                        OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveCustomerGroups(QList<LocalizedObject> values)
{
    co_await m_database->customerGroupDAO().saveEntities(
        localizedRows<POSCustomerGroupEntity>(values, "customer group"), OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveItemGroups(QList<LocalizedObject> values)
{
    co_await m_database->itemGroupDAO().saveEntities(localizedRows<POSItemGroupEntity>(values, "item group"),
                                                     OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveAddressTypes(QList<LocalizedObject> values)
{
    co_await m_database->addressTypeDAO().saveEntities(localizedRows<AddressTypeEntity>(values, "address type"),
                                                       OnConflict::Replace);
}

// Finished rows do not pass the id and title test of localizedRows; their builder answers for the
// contents. The vector lives in the coroutine's frame and may be moved from, as nothing here reads
// it afterwards.
QCoro::Task<> POSLookupsRepository::saveCities(std::vector<POSCityEntity> rows)
{
    co_await m_database->cityDAO().saveEntities(std::move(rows), OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveAreas(std::vector<POSAreaEntity> rows)
{
    co_await m_database->areaDAO().saveEntities(std::move(rows), OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveCountries(std::vector<POSCountryEntity> rows)
{
    co_await m_database->countryDAO().saveEntities(std::move(rows), OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveActiveIngredients(std::vector<POSDrugActiveIngredientEntity> rows)
{
    co_await m_database->drugActiveIngredientDAO().saveEntities(std::move(rows), OnConflict::Replace);
}

QCoro::Task<> POSLookupsRepository::saveUOM(std::vector<UOMEntity> rows)
{
    co_await m_database->uomDAO().saveEntities(std::move(rows), OnConflict::Replace);
}
