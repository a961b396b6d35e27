#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_entity.h"

// Catalogue items, keyed by item code.
class POSItemDAO : public POSEntityDAO<POSItemEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
