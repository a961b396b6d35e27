#pragma once

#include "pos_v3/database/daos/pos_profile_list_dao.h"
#include "pos_v3/database/entities/pos_payment_method_entity.h"

// The payment methods of each profile, keyed by id within the profile.
class POSPaymentMethodDAO : public POSProfileListDAO<POSPaymentMethodEntity, POSPaymentMethodDAO>
{
public:
    using POSProfileListDAO::POSProfileListDAO;

    static constexpr const char *keyColumn = "id";
    static QString keyOf(const POSPaymentMethodEntity &row) { return row.id; }

    QCoro::Task<std::vector<POSPaymentMethodEntity>> getPaymentMethods(const QString &posProfile)
    {
        return rowsOfProfile(posProfile);
    }
};
