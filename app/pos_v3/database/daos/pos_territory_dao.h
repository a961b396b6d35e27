/*
 * Offers the stored territories under a name of their own, leaving the read to the lookup base
 * class.
 */
#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_territory_entity.h"

// The territories of the lookup lists.
class POSTerritoryDAO : public POSLookupDAO<POSTerritoryEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSTerritoryEntity>> getTerritories() { return all(); }
};
