/*
 * Describes a row linking one item group to one profile, the item counterpart of
 * POSProfileCustomerGroupEntity.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An item group of a profile.
struct POSProfileItemGroupEntity
{
    // A profile with 4 item groups takes 4 rows that share posProfile, as each row has room for a
    // single group.
    QString itemGroup;
    QString posProfile;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSProfileItemGroupEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemGroup", &POSProfileItemGroupEntity::itemGroup),
            column("posProfile", &POSProfileItemGroupEntity::posProfile),
            column("dbId", &POSProfileItemGroupEntity::dbId),
            column("lastUpdateLocal", &POSProfileItemGroupEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSProfileItemGroupEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
