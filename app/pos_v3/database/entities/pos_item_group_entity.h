/*
 * Describes an item group row by id and title, with columns() linking members to SQL names.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An item group.
struct POSItemGroupEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemGroupEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSItemGroupEntity::id),
            column("title", &POSItemGroupEntity::title),
            column("dbId", &POSItemGroupEntity::dbId),
            column("lastUpdateLocal", &POSItemGroupEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemGroupEntity::lastUpdateServer));
    }
    // This text must match a name given in columns(); nothing in this struct checks it, so rename
    // the two together.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
