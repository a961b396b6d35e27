#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_city_entity.h"

// The cities of the lookup lists.
class POSCityDAO : public POSLookupDAO<POSCityEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSCityEntity>> getCities() { return all(); }
};
