/*
 * Describes a payment entry row: who took it, in which shift, for which customer, and the amount.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A payment entry made at the till.
struct POSPaymentEntryEntity
{
    // Must have a value before a POSPaymentEntrySendEntity can point to this row, as that struct
    // holds the number as a plain qint64.
    std::optional<qint64> dbPaymentEntryId;
    // Text like POSShiftEntity::shiftId, not the numeric dbShiftId that POSShiftAmountEntity uses.
    QString shiftId;
    QString userId;
    QString customerId;
    QString currency;
    QString mode;
    QString modeOfPayment;
    double amount = 0.0;
    QString timestamp;

    static constexpr const char *tableName = "POSPaymentEntryEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("dbPaymentEntryId", &POSPaymentEntryEntity::dbPaymentEntryId),
            column("shiftId", &POSPaymentEntryEntity::shiftId),
            column("userId", &POSPaymentEntryEntity::userId),
            column("customerId", &POSPaymentEntryEntity::customerId),
            column("currency", &POSPaymentEntryEntity::currency),
            column("mode", &POSPaymentEntryEntity::mode),
            column("modeOfPayment", &POSPaymentEntryEntity::modeOfPayment),
            column("amount", &POSPaymentEntryEntity::amount),
            column("timestamp", &POSPaymentEntryEntity::timestamp));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbPaymentEntryId")}; }
};
