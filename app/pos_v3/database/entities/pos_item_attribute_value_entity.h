/*
 * Describes one value that an item attribute can take, pointing to its attribute by id, with the
 * column mapping and key the SQL row code needs.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A value of an item attribute.
struct POSItemAttributeValueEntity
{
    // Text, like POSItemAttributeEntity::id; that entity's dbId is a number and does not fit here.
    QString attributeId;
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemAttributeValueEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("attributeId", &POSItemAttributeValueEntity::attributeId),
            column("id", &POSItemAttributeValueEntity::id),
            column("title", &POSItemAttributeValueEntity::title),
            column("dbId", &POSItemAttributeValueEntity::dbId),
            column("lastUpdateLocal", &POSItemAttributeValueEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemAttributeValueEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
