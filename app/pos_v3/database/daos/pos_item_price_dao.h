#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_price_entity.h"

// Prices of items per price list, unit, batch and customer.
class POSItemPriceDAO : public POSEntityDAO<POSItemPriceEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
