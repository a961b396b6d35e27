/*
 * Maps one row of the UOMEntity table for generic SQL code, including whether quantities in the
 * unit must be whole.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A unit of measurement.
struct UOMEntity
{
    QString id;
    bool mustBeWholeNumber = false;
    // The row key, optional so a unit can be built before it has one; the text id is an ordinary
    // column.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "UOMEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &UOMEntity::id),
            column("mustBeWholeNumber", &UOMEntity::mustBeWholeNumber),
            column("dbId", &UOMEntity::dbId),
            column("lastUpdateLocal", &UOMEntity::lastUpdateLocal),
            column("lastUpdateServer", &UOMEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
