#pragma once

#include "pos_v3/database/pos_dao.h"
#include "pos_v3/database/sql_helpers.h"

#include <QStringList>

#include <vector>

// A table written by upsert on a business key: Keyed gives, for a row, the statement that finds the
// stored row with the same key and its bound values (and throws when the row has no key).
template<SqlEntity Entity, typename Keyed>
class POSUpsertDAO : public POSDao
{
public:
    using POSDao::POSDao;

    // A list in one transaction (the caller's, when one is open), rows upserted in list order.
    QCoro::Task<> insertOrUpdateList(std::vector<Entity> rows)
    {
        return database().transaction([rows = std::move(rows)](SqlConnection &connection) {
            for (const Entity &row : rows) {
                const auto [lookupSql, key] = Keyed::businessKey(row);
                upsertByKey(connection, row, lookupSql, key);
            }
        });
    }

protected:
    // The rows of a set of customers, one bound placeholder per id; an empty "IN ()" matches no row.
    QCoro::Task<std::vector<Entity>> rowsOfCustomers(const QStringList &customerIds)
    {
        SqlParams params(customerIds.cbegin(), customerIds.cend());
        return query<Entity>(QStringLiteral("SELECT * FROM %1 WHERE customerId IN (%2)")
                                 .arg(QLatin1String(Entity::tableName), numberedPlaceholders(customerIds.size(), 1)),
                             std::move(params));
    }
};
