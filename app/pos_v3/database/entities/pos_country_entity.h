/*
 * Maps a country to a table row, the top of the country, city and area chain, with a code held
 * beside its id.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A country with its code.
struct POSCountryEntity
{
    // Stored separately from id, and neither is the row key, so a lookup by either has to name the
    // column it means.
    QString code;
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCountryEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("code", &POSCountryEntity::code),
            column("id", &POSCountryEntity::id),
            column("title", &POSCountryEntity::title),
            column("dbId", &POSCountryEntity::dbId),
            column("lastUpdateLocal", &POSCountryEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCountryEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
