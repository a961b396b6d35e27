#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/item_tax_entity.h"

// Taxes of items.
class ItemTaxDAO : public POSEntityDAO<ItemTaxEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
