/*
 * Describes a record made of a data type, its fields and an id, with the mapping and key for its
 * table.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A table-of-table record.
struct POSTableOfTableEntity
{
    QString dataType;
    // One string holds the fields together, so a single field has no column of its own and cannot
    // be mapped to a member by columns().
    QString fields;
    QString id;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSTableOfTableEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("dataType", &POSTableOfTableEntity::dataType),
            column("fields", &POSTableOfTableEntity::fields),
            column("id", &POSTableOfTableEntity::id),
            column("dbId", &POSTableOfTableEntity::dbId),
            column("lastUpdateLocal", &POSTableOfTableEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSTableOfTableEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
