#pragma once

#include "pos_v3/database/daos/pos_upsert_dao.h"
#include "pos_v3/database/entities/pos_customer_phone_entity.h"

#include <optional>
#include <utility>

// Phone rows, one per phone and customer: a shared number stays with each customer.
class POSCustomerPhoneDAO : public POSUpsertDAO<POSCustomerPhoneEntity, POSCustomerPhoneDAO>
{
public:
    using POSUpsertDAO::POSUpsertDAO;

    static std::pair<QString, SqlParams> businessKey(const POSCustomerPhoneEntity &row)
    {
        return {QStringLiteral("SELECT * FROM POSCustomerPhoneEntity WHERE phone = ?1 AND customerId = ?2"),
                {row.phone, row.customerId}};
    }

    QCoro::Task<std::vector<POSCustomerPhoneEntity>> getForCustomers(const QStringList &customerIds)
    {
        return rowsOfCustomers(customerIds);
    }

    QCoro::Task<int> deleteCustomerPhone(const QString &customerId, const QString &phone)
    {
        return execute(QStringLiteral("DELETE FROM POSCustomerPhoneEntity WHERE customerId = ?1 AND phone = ?2"),
                       {customerId, phone});
    }
};
