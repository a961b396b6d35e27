/*
 * Describes a narcotic drug classification row as an id and a title, with the column mapping and
 * key beside the data.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A narcotic drug classification.
struct POSNarcoticDrugClassificationEntity
{
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    // Written out as a literal and not derived from the type, so renaming the struct leaves the
    // table name as it is.
    static constexpr const char *tableName = "POSNarcoticDrugClassificationEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSNarcoticDrugClassificationEntity::id),
            column("title", &POSNarcoticDrugClassificationEntity::title),
            column("dbId", &POSNarcoticDrugClassificationEntity::dbId),
            column("lastUpdateLocal", &POSNarcoticDrugClassificationEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSNarcoticDrugClassificationEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
