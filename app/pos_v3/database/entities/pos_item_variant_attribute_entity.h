/*
 * Describes a row that gives an item one variant attribute and, when known, its value.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A variant attribute of an item.
struct POSItemVariantAttributeEntity
{
    QString itemCode;
    QString attribute;
    // May be empty while attribute is set, so check it before reading; calling value() on an empty
    // optional throws std::bad_optional_access.
    std::optional<QString> attributeValue;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemVariantAttributeEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSItemVariantAttributeEntity::itemCode),
            column("attribute", &POSItemVariantAttributeEntity::attribute),
            column("attributeValue", &POSItemVariantAttributeEntity::attributeValue),
            column("dbId", &POSItemVariantAttributeEntity::dbId),
            column("lastUpdateLocal", &POSItemVariantAttributeEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemVariantAttributeEntity::lastUpdateServer));
    }
    // An item with 3 attributes takes 3 rows sharing one itemCode, told apart by dbId.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
