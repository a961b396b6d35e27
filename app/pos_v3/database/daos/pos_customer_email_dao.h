#pragma once

#include "pos_v3/database/daos/pos_upsert_dao.h"
#include "pos_v3/database/entities/pos_customer_email_entity.h"

#include <optional>
#include <utility>

// E-mail rows, one per e-mail and customer, as phones: a shared address stays with each customer.
class POSCustomerEmailDAO : public POSUpsertDAO<POSCustomerEmailEntity, POSCustomerEmailDAO>
{
public:
    using POSUpsertDAO::POSUpsertDAO;

    static std::pair<QString, SqlParams> businessKey(const POSCustomerEmailEntity &row)
    {
        return {QStringLiteral("SELECT * FROM POSCustomerEmailEntity WHERE email = ?1 AND customerId = ?2"),
                {row.email, row.customerId}};
    }

    QCoro::Task<std::vector<POSCustomerEmailEntity>> getForCustomers(const QStringList &customerIds)
    {
        return rowsOfCustomers(customerIds);
    }

    QCoro::Task<int> deleteCustomerEmail(const QString &customerId, const QString &email)
    {
        return execute(QStringLiteral("DELETE FROM POSCustomerEmailEntity WHERE customerId = ?1 AND email = ?2"),
                       {customerId, email});
    }
};
