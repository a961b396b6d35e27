/*
 * Describes one price of an item in a given price list and currency, optionally narrowed to a
 * batch, a unit or a customer.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A price of an item.
struct POSItemPriceEntity
{
    QString itemCode;
    double rate = 0.0;
    QString priceList;
    QString currency;
    // An empty optional means no batch is given, which is not the same as an empty string; the
    // unit and customer below work alike.
    std::optional<QString> batchId;
    std::optional<QString> unitOfMeasurement;
    std::optional<QString> customerId;
    QString id;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemPriceEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSItemPriceEntity::itemCode),
            column("rate", &POSItemPriceEntity::rate),
            column("priceList", &POSItemPriceEntity::priceList),
            column("currency", &POSItemPriceEntity::currency),
            column("batchId", &POSItemPriceEntity::batchId),
            column("unitOfMeasurement", &POSItemPriceEntity::unitOfMeasurement),
            column("customerId", &POSItemPriceEntity::customerId),
            column("id", &POSItemPriceEntity::id),
            column("dbId", &POSItemPriceEntity::dbId),
            column("lastUpdateLocal", &POSItemPriceEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemPriceEntity::lastUpdateServer));
    }
    // Neither id nor itemCode is in the key, so one item can have several price rows, told apart
    // by dbId.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
