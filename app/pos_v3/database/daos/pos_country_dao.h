/*
 * Reads the whole country table; the list insert and the read by id come from the lookup base.
 */
#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_country_entity.h"

// The countries of the lookup lists.
class POSCountryDAO : public POSLookupDAO<POSCountryEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSCountryEntity>> getCountries() { return all(); }
};
