#pragma once

#include "pos_v3/database/daos/pos_profile_list_dao.h"
#include "pos_v3/database/entities/sales_tax_entity.h"

// The sales taxes of each profile, keyed by id within the profile.
class SalesTaxDAO : public POSProfileListDAO<SalesTaxEntity, SalesTaxDAO>
{
public:
    using POSProfileListDAO::POSProfileListDAO;

    static constexpr const char *keyColumn = "id";
    static QString keyOf(const SalesTaxEntity &row) { return row.id; }

    QCoro::Task<std::vector<SalesTaxEntity>> getTaxesByPOSProfile(const QString &posProfile)
    {
        return rowsOfProfile(posProfile);
    }
};
