#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/address_type_entity.h"

// The address types of the lookup lists.
class AddressTypeDAO : public POSLookupDAO<AddressTypeEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<AddressTypeEntity>> getAddressTypes() { return all(); }
};
