#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"

// Units of measure of items with their conversion factors.
class POSItemUnitOfMeasurementDAO : public POSEntityDAO<POSItemUnitOfMeasurementEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
