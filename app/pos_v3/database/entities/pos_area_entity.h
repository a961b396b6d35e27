/*
 * Maps an area to a table row that points to its city through cityId, the link an address's areaId
 * and cityId mirror.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An area of a city.
struct POSAreaEntity
{
    QString cityId;
    QString id;
    QString title;
    // The row key, separate from id; it stays empty in a new object until something fills it.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSAreaEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("cityId", &POSAreaEntity::cityId),
            column("id", &POSAreaEntity::id),
            column("title", &POSAreaEntity::title),
            column("dbId", &POSAreaEntity::dbId),
            column("lastUpdateLocal", &POSAreaEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSAreaEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
