#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/uom_entity.h"

// The units of measurement, read one at a time by id.
class UnitOfMeasurementDAO : public POSLookupDAO<UOMEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;
};
