/*
 * Describes an item attribute row, whose members columns() ties to column names and whose identity
 * is the column given by keyColumns().
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An item attribute.
struct POSItemAttributeEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemAttributeEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSItemAttributeEntity::id),
            column("title", &POSItemAttributeEntity::title),
            column("dbId", &POSItemAttributeEntity::dbId),
            column("lastUpdateLocal", &POSItemAttributeEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemAttributeEntity::lastUpdateServer));
    }
    // Keyed on dbId and not on id, so two rows with the same id but dbId 1 and 2 count as
    // different.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
