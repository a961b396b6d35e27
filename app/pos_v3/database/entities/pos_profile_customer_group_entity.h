/*
 * Describes a row linking one customer group to one profile, with the mapping and key for it.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A customer group of a profile.
struct POSProfileCustomerGroupEntity
{
    QString customerGroup;
    QString posProfile;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSProfileCustomerGroupEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("customerGroup", &POSProfileCustomerGroupEntity::customerGroup),
            column("posProfile", &POSProfileCustomerGroupEntity::posProfile),
            column("dbId", &POSProfileCustomerGroupEntity::dbId),
            column("lastUpdateLocal", &POSProfileCustomerGroupEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSProfileCustomerGroupEntity::lastUpdateServer));
    }
    // The pair of group and profile is not the key, so this key alone does not stop the same pair
    // from appearing twice under dbId 1 and 2.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
