/*
 * Maps a customer type to a table row; the customer's customerTypeId is optional, so not every
 * customer has to refer to one.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A customer type.
struct POSCustomerTypeEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCustomerTypeEntity";
    // The strings here are column names and have to agree with the table, since the compiler can't
    // check them.
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSCustomerTypeEntity::id),
            column("title", &POSCustomerTypeEntity::title),
            column("dbId", &POSCustomerTypeEntity::dbId),
            column("lastUpdateLocal", &POSCustomerTypeEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCustomerTypeEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
