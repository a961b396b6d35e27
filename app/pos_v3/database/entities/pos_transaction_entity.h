/*
 * Holds one row of the POSTransactionEntity table and tells generic SQL code how to map it. The
 * columns() tuple pairs column names with members, and keyColumns() names the one that identifies
 * a row. The lines of the transaction are separate rows that carry its integer key.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A sale or return stored at the till.
struct POSTransactionEntity
{
    // The row key, which POSTransactionItemEntity::dbTransactionId refers to. It is optional so a
    // transaction can be built before it has one, and it is independent of the text transactionId.
    std::optional<qint64> dbTransactionId;
    std::optional<QString> transactionId;
    QString transactionType;
    QString shiftId;
    QString userId;
    QString deviceId;
    QString customerId;
    // Amounts are binary doubles, so 0.1 + 0.2 is not exactly 0.3; compare totals with a tolerance
    // rather than with ==.
    double grandTotal = 0.0;
    double changeAmount = 0.0;
    QString currency;
    QString timestamp;
    bool forceOnline = false;
    // Three states: absent, false and true. Testing the optional itself asks only whether a value
    // is present, so a stored false would pass; use value_or(false) or compare with true.
    std::optional<bool> isSynced;
    std::optional<bool> hasFailed;
    std::optional<QString> lastSync;
    std::optional<QString> deviceName;
    std::optional<QString> returnedInvoiceId;
    std::optional<QString> notes;
    std::optional<bool> needsReview;
    // The percentage and the value are independent fields; nothing in this struct keeps them in
    // agreement.
    double grandTotalDiscountPercentage = 0.0;
    double grandTotalDiscountValue = 0.0;
    std::optional<bool> bypassGrandTotalDiscountValidations;

    static constexpr const char *tableName = "POSTransactionEntity";
    static auto columns()
    {
        // The compiler checks the member pointers but not the strings, so renaming a field does
        // not rename its column, and a field left out of this list is not part of the mapping.
        return std::make_tuple(
            column("dbTransactionId", &POSTransactionEntity::dbTransactionId),
            column("transactionId", &POSTransactionEntity::transactionId),
            column("transactionType", &POSTransactionEntity::transactionType),
            column("shiftId", &POSTransactionEntity::shiftId),
            column("userId", &POSTransactionEntity::userId),
            column("deviceId", &POSTransactionEntity::deviceId),
            column("customerId", &POSTransactionEntity::customerId),
            column("grandTotal", &POSTransactionEntity::grandTotal),
            column("changeAmount", &POSTransactionEntity::changeAmount),
            column("currency", &POSTransactionEntity::currency),
            column("timestamp", &POSTransactionEntity::timestamp),
            column("forceOnline", &POSTransactionEntity::forceOnline),
            column("isSynced", &POSTransactionEntity::isSynced),
            column("hasFailed", &POSTransactionEntity::hasFailed),
            column("lastSync", &POSTransactionEntity::lastSync),
            column("deviceName", &POSTransactionEntity::deviceName),
            column("returnedInvoiceId", &POSTransactionEntity::returnedInvoiceId),
            column("notes", &POSTransactionEntity::notes),
            column("needsReview", &POSTransactionEntity::needsReview),
            column("grandTotalDiscountPercentage", &POSTransactionEntity::grandTotalDiscountPercentage),
            column("grandTotalDiscountValue", &POSTransactionEntity::grandTotalDiscountValue),
            column("bypassGrandTotalDiscountValidations", &POSTransactionEntity::bypassGrandTotalDiscountValidations));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbTransactionId")}; }
};
