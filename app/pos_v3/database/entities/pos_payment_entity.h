/*
 * Describes one payment row and links it by number to its stored transaction.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A payment of a stored transaction.
struct POSPaymentEntity
{
    std::optional<qint64> dbPaymentId;
    // A plain integer cannot say "not set": it reads 0 until assigned, so fill it in with the
    // transaction's row number before storing.
    qint64 dbTransactionId = 0;
    QString paymentMethod;
    double paidAmount = 0.0;

    static constexpr const char *tableName = "POSPaymentEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("dbPaymentId", &POSPaymentEntity::dbPaymentId),
            column("dbTransactionId", &POSPaymentEntity::dbTransactionId),
            column("paymentMethod", &POSPaymentEntity::paymentMethod),
            column("paidAmount", &POSPaymentEntity::paidAmount));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbPaymentId")}; }
};
