#pragma once

#include "pos_v3/database/daos/pos_upsert_dao.h"
#include "pos_v3/database/entities/customer_address_entity.h"

#include <optional>
#include <utility>

// Address rows, one per service address id; saving an address under another customer moves it.
class CustomerAddressDAO : public POSUpsertDAO<CustomerAddressEntity, CustomerAddressDAO>
{
public:
    using POSUpsertDAO::POSUpsertDAO;

    static std::pair<QString, SqlParams> businessKey(const CustomerAddressEntity &row)
    {
        return {QStringLiteral("SELECT * FROM CustomerAddressEntity WHERE addressId = ?1"), {row.addressId}};
    }

    QCoro::Task<std::vector<CustomerAddressEntity>> getForCustomers(const QStringList &customerIds)
    {
        return rowsOfCustomers(customerIds);
    }

    QCoro::Task<int> deleteCustomerAddress(const QString &customerId, const QString &addressId)
    {
        return execute(QStringLiteral("DELETE FROM CustomerAddressEntity WHERE customerId = ?1 AND addressId = ?2"),
                       {customerId, addressId});
    }
};
