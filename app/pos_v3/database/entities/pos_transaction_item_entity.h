/*
 * Holds one line of a transaction as a row of the POSTransactionItemEntity table, with the mapping
 * that generic SQL code needs. Each line has its own integer key and points to its transaction
 * through dbTransactionId.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A line of a stored transaction.
struct POSTransactionItemEntity
{
    // Key of this line alone; the text id below is an ordinary column and may repeat.
    std::optional<qint64> dbItemId;
    // Not optional, so it starts at 0 rather than absent: set it to the key of the owning
    // transaction's row before storing the line.
    qint64 dbTransactionId = 0;
    qint64 lineNumber = 0;
    QString id;
    QString title;
    // A double, so fractional quantities such as 0.5 fit.
    double quantity = 0.0;
    double untaxedPrice = 0.0;
    double priceListRate = 0.0;
    double discountValue = 0.0;
    double taxPercent = 0.0;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;

    static constexpr const char *tableName = "POSTransactionItemEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("dbItemId", &POSTransactionItemEntity::dbItemId),
            column("dbTransactionId", &POSTransactionItemEntity::dbTransactionId),
            column("lineNumber", &POSTransactionItemEntity::lineNumber),
            column("id", &POSTransactionItemEntity::id),
            column("title", &POSTransactionItemEntity::title),
            column("quantity", &POSTransactionItemEntity::quantity),
            column("untaxedPrice", &POSTransactionItemEntity::untaxedPrice),
            column("priceListRate", &POSTransactionItemEntity::priceListRate),
            column("discountValue", &POSTransactionItemEntity::discountValue),
            column("taxPercent", &POSTransactionItemEntity::taxPercent),
            column("serialNumber", &POSTransactionItemEntity::serialNumber),
            column("batchNumber", &POSTransactionItemEntity::batchNumber));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbItemId")}; }
};
