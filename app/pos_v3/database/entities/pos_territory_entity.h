/*
 * Describes one row of the POSTerritoryEntity table as a plain struct, together with the table
 * name, column list and key that generic SQL code such as POSDao's templates works from.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A territory.
struct POSTerritoryEntity
{
    QString id;
    QString title;
    // The row key, apart from the text id; optional so a territory can be built before it has one.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSTerritoryEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSTerritoryEntity::id),
            column("title", &POSTerritoryEntity::title),
            column("dbId", &POSTerritoryEntity::dbId),
            column("lastUpdateLocal", &POSTerritoryEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSTerritoryEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
