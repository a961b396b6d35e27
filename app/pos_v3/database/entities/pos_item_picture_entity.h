/*
 * Describes a row tying a picture's file name to an item code, with its mapping and key.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A picture of an item.
struct POSItemPictureEntity
{
    QString itemCode;
    // Only the name is held; no member carries image data, so the picture itself has to be found
    // by this name.
    QString fileName;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemPictureEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSItemPictureEntity::itemCode),
            column("fileName", &POSItemPictureEntity::fileName),
            column("dbId", &POSItemPictureEntity::dbId),
            column("lastUpdateLocal", &POSItemPictureEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemPictureEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
