/*
 * Describes a row with the opening amount of one payment method in a shift.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The opening amount of a shift for one payment method.
struct POSShiftAmountEntity
{
    std::optional<qint64> dbAmountId;
    // Holds the number from POSShiftEntity::dbShiftId, not the text shiftId; it reads 0 until
    // assigned, so the shift needs its number first.
    qint64 dbShiftId = 0;
    QString paymentMethod;
    double amount = 0.0;

    static constexpr const char *tableName = "POSShiftAmountEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("dbAmountId", &POSShiftAmountEntity::dbAmountId),
            column("dbShiftId", &POSShiftAmountEntity::dbShiftId),
            column("paymentMethod", &POSShiftAmountEntity::paymentMethod),
            column("amount", &POSShiftAmountEntity::amount));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbAmountId")}; }
};
