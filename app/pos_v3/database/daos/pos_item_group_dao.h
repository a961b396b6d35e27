#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_item_group_entity.h"

// The item groups of the lookup lists.
class POSItemGroupDAO : public POSLookupDAO<POSItemGroupEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSItemGroupEntity>> getItemGroups() { return all(); }
};
