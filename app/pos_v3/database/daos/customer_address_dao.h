/*
 * Keeps customer addresses by upsert on the address id alone, loads them for a list of customers,
 * and deletes one only when customer and address both match.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/customer_address_entity.h"

// Address rows, one per service address id; saving an address under another customer moves it.
class CustomerAddressDAO : public POSKeyedUpsertDAO<CustomerAddressEntity, CustomerAddressDAO, StoredDuplicates::Fail>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("addressId"); }
    static QString lookupValue(const CustomerAddressEntity &row) { return row.addressId; }
    // The customer is not part of the key, so saving address A1 for customer C2 rewrites the row
    // C1 had.
    static QString keyOf(const CustomerAddressEntity &row) { return row.addressId; }

    QCoro::Task<std::vector<CustomerAddressEntity>> getForCustomers(const QStringList &customerIds)
    {
        return rowsOfCustomers(customerIds);
    }

    QCoro::Task<int> deleteCustomerAddress(const QString &customerId, const QString &addressId)
    {
        // After such a move, a delete under the old customer matches no row.
        return execute(QStringLiteral("DELETE FROM CustomerAddressEntity WHERE customerId = ?1 AND addressId = ?2"),
                       {customerId, addressId});
    }
};
