/*
 * Describes a drug usage row as an id and a title plus row bookkeeping, with columns() pairing SQL
 * names with members and keyColumns() naming the key.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A drug usage.
struct POSDrugUsageEntity
{
    QString id;
    QString title;
    // Empty in a new object, so there is no key value until a number is assigned here.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSDrugUsageEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSDrugUsageEntity::id),
            column("title", &POSDrugUsageEntity::title),
            column("dbId", &POSDrugUsageEntity::dbId),
            column("lastUpdateLocal", &POSDrugUsageEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSDrugUsageEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
