#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_customer_type_entity.h"

// The customer types of the lookup lists.
class POSCustomerTypeDAO : public POSLookupDAO<POSCustomerTypeEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSCustomerTypeEntity>> getCustomerTypes() { return all(); }
};
