/*
 * Maps an address type to its table row: columns() ties column names to members, and keyColumns()
 * tells which column identifies the row.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An address type.
struct AddressTypeEntity
{
    QString id;
    QString title;
    // Optional, so a row can be built before it has a key value; id is not part of the key.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "AddressTypeEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &AddressTypeEntity::id),
            column("title", &AddressTypeEntity::title),
            column("dbId", &AddressTypeEntity::dbId),
            column("lastUpdateLocal", &AddressTypeEntity::lastUpdateLocal),
            column("lastUpdateServer", &AddressTypeEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
