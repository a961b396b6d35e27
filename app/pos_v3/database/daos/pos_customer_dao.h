#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_customer_entity.h"

#include <optional>

// Customer rows, one per service id.
class POSCustomerDAO : public POSKeyedUpsertDAO<POSCustomerEntity, POSCustomerDAO, StoredDuplicates::Fail>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("id"); }
    // A customer row is stored by its id: a row without one fails its list.
    static QString lookupValue(const POSCustomerEntity &row);
    static QString keyOf(const POSCustomerEntity &row) { return lookupValue(row); }

    QCoro::Task<std::optional<POSCustomerEntity>> getCustomerById(const QString &id);
    QCoro::Task<std::vector<POSCustomerEntity>> checkCustomerPhoneExists(const QString &phone);

    // Rewrites the stored row with the entity's id; false, with nothing written, when none has it.
    QCoro::Task<bool> updateExistingCustomer(POSCustomerEntity entity);

    // -1 when a stored customer already has the row's primary phone, else the new row's dbId;
    // the check and the insert share one transaction.
    QCoro::Task<qint64> addNewCustomer(POSCustomerEntity entity);
};
