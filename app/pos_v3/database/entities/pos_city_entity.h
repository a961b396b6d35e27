/*
 * Maps a city to a table row that points to its country through countryId, the middle step between
 * countries and areas.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A city of a country.
struct POSCityEntity
{
    // Holds the country's id as text, not the dbId of its row, which is a number and has another
    // type.
    QString countryId;
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCityEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("countryId", &POSCityEntity::countryId),
            column("id", &POSCityEntity::id),
            column("title", &POSCityEntity::title),
            column("dbId", &POSCityEntity::dbId),
            column("lastUpdateLocal", &POSCityEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCityEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
