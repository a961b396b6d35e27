#pragma once

#include "localized_object.h"
#include "pos_v3/database/entities/pos_area_entity.h"
#include "pos_v3/database/entities/pos_city_entity.h"
#include "pos_v3/database/entities/pos_country_entity.h"
#include "pos_v3/database/entities/pos_drug_active_ingredient_entity.h"
#include "pos_v3/database/entities/uom_entity.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/models/active_ingredient.h"
#include "pos_v3/models/country.h"
#include "pos_v3/models/pos_area.h"
#include "pos_v3/models/pos_city.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

// The profile's lookup lists: stored as they arrive with the master data (a later list replaces
// rows of the same id, nothing is deleted) and handed back as lookup values.
class POSLookupsRepository
{
public:
    explicit POSLookupsRepository(std::shared_ptr<POSDatabase> database);

    QCoro::Task<std::optional<UOMEntity>> getUOMById(QString id);
    QCoro::Task<QList<LocalizedObject>> getAddressTypes();
    QCoro::Task<QList<POSArea>> getAreas();
    QCoro::Task<QList<POSCity>> getCities();
    QCoro::Task<QList<Country>> getCountries();
    QCoro::Task<QList<LocalizedObject>> getItemGroups();
    QCoro::Task<QList<LocalizedObject>> getCustomerGroups();
    QCoro::Task<QList<LocalizedObject>> getCustomerTypes();
    QCoro::Task<QList<LocalizedObject>> getTerritories();
    QCoro::Task<QList<ActiveIngredient>> getActiveIngredients();

    // Each value needs an id and a title; a value without either fails the list before any row is written.
    QCoro::Task<> saveTerritories(QList<LocalizedObject> values);
    QCoro::Task<> saveCustomerTypes(QList<LocalizedObject> values);
    QCoro::Task<> saveCustomerGroups(QList<LocalizedObject> values);
    QCoro::Task<> saveItemGroups(QList<LocalizedObject> values);
    QCoro::Task<> saveAddressTypes(QList<LocalizedObject> values);

    QCoro::Task<> saveCities(std::vector<POSCityEntity> rows);
    QCoro::Task<> saveAreas(std::vector<POSAreaEntity> rows);
    QCoro::Task<> saveCountries(std::vector<POSCountryEntity> rows);
    QCoro::Task<> saveActiveIngredients(std::vector<POSDrugActiveIngredientEntity> rows);
    QCoro::Task<> saveUOM(std::vector<UOMEntity> rows);

private:
    std::shared_ptr<POSDatabase> m_database;
};
