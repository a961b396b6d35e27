/*
 * Maps a contractor to a table row, with its business id kept apart from the numeric key that
 * identifies the stored row.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A contractor.
struct POSContractorEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSContractorEntity";
    // A member left out of this tuple would be missing from the mapping, so a new field needs an
    // entry here too.
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSContractorEntity::id),
            column("title", &POSContractorEntity::title),
            column("dbId", &POSContractorEntity::dbId),
            column("lastUpdateLocal", &POSContractorEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSContractorEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
