/*
 * Maps a tax rate on an item to a table row; itemCode gives the item and id the tax, while the
 * row's own key is dbId.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A tax of an item.
struct ItemTaxEntity
{
    QString itemCode;
    QString id;
    // Starts at 0.0, so a row whose rate was never set looks the same as one taxed at zero.
    double rate = 0.0;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "ItemTaxEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &ItemTaxEntity::itemCode),
            column("id", &ItemTaxEntity::id),
            column("rate", &ItemTaxEntity::rate),
            column("dbId", &ItemTaxEntity::dbId),
            column("lastUpdateLocal", &ItemTaxEntity::lastUpdateLocal),
            column("lastUpdateServer", &ItemTaxEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
