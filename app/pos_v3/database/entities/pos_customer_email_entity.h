/*
 * Maps one e-mail address of a customer to a table row, so a customer with three addresses takes
 * three rows that share a customerId.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An e-mail address of a customer.
struct POSCustomerEmailEntity
{
    QString customerId;
    QString email;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCustomerEmailEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("customerId", &POSCustomerEmailEntity::customerId),
            column("email", &POSCustomerEmailEntity::email),
            column("dbId", &POSCustomerEmailEntity::dbId),
            column("lastUpdateLocal", &POSCustomerEmailEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCustomerEmailEntity::lastUpdateServer));
    }
    // The key leaves out customerId and email, so it does not by itself stop the same pair from
    // being stored twice.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
