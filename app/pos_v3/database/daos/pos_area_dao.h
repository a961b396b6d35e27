#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_area_entity.h"

// The areas of the lookup lists.
class POSAreaDAO : public POSLookupDAO<POSAreaEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSAreaEntity>> getAreas() { return all(); }
};
