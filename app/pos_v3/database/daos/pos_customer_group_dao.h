/*
 * Reads customer groups, one by id or the full table, on top of the shared lookup base.
 */
#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_customer_group_entity.h"

// The customer groups of the lookup lists.
class POSCustomerGroupDAO : public POSLookupDAO<POSCustomerGroupEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    // Hides the base class's getById; LIMIT 1 makes it answer with one row even if several had the
    // id.
    QCoro::Task<std::optional<POSCustomerGroupEntity>> getById(const QString &id)
    {
        return queryOne<POSCustomerGroupEntity>(QStringLiteral("SELECT * FROM POSCustomerGroupEntity WHERE id = ?1 LIMIT 1"),
                                                {id});
    }

    QCoro::Task<std::vector<POSCustomerGroupEntity>> getCustomerGroups() { return all(); }
};
