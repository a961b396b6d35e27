/*
 * Maps a contract to a table row, holding no more than its id and title besides the row key and
 * the two update marks.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A contract.
struct POSContractEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    // Both update marks are text and optional; an empty optional is distinct from an empty string.
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSContractEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSContractEntity::id),
            column("title", &POSContractEntity::title),
            column("dbId", &POSContractEntity::dbId),
            column("lastUpdateLocal", &POSContractEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSContractEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
