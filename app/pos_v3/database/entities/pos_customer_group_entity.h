/*
 * Maps a customer group to a table row; a customer's customerGroupId is text like the id here, not
 * the numeric dbId.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A customer group.
struct POSCustomerGroupEntity
{
    QString id;
    QString title;
    // Optional because a group object can be made before its row key is known; code that needs the
    // key must check for it.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCustomerGroupEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSCustomerGroupEntity::id),
            column("title", &POSCustomerGroupEntity::title),
            column("dbId", &POSCustomerGroupEntity::dbId),
            column("lastUpdateLocal", &POSCustomerGroupEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCustomerGroupEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
