/*
 * Maps one phone number of a customer to a table row, which lets a customer have more numbers than
 * the primary one kept on the customer itself.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A phone number of a customer.
struct POSCustomerPhoneEntity
{
    QString customerId;
    // Kept as text, so leading zeros and a plus sign survive as given.
    QString phone;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCustomerPhoneEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("customerId", &POSCustomerPhoneEntity::customerId),
            column("phone", &POSCustomerPhoneEntity::phone),
            column("dbId", &POSCustomerPhoneEntity::dbId),
            column("lastUpdateLocal", &POSCustomerPhoneEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCustomerPhoneEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
