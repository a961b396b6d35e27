/*
 * Describes an item group listed for restricted returns, stored in a table of its own.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An item group with restricted returns.
struct POSItemGroupRestrictedReturnEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemGroupRestrictedReturnEntity";
    static auto columns()
    {
        // The members match those of POSItemGroupEntity, but the pointers name this struct, so the
        // two types cannot share one tuple even though their column names are equal.
        return std::make_tuple(
            column("id", &POSItemGroupRestrictedReturnEntity::id),
            column("title", &POSItemGroupRestrictedReturnEntity::title),
            column("dbId", &POSItemGroupRestrictedReturnEntity::dbId),
            column("lastUpdateLocal", &POSItemGroupRestrictedReturnEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemGroupRestrictedReturnEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
