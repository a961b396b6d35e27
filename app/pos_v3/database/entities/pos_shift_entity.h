/*
 * Describes a shift row with its user, profile, currency and closed flag.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A shift opened on this till.
struct POSShiftEntity
{
    // Separate from the text shiftId below: this number is the key and is empty in a new object,
    // while shiftId is a plain string.
    std::optional<qint64> dbShiftId;
    QString shiftId;
    QString userId;
    QString profileId;
    QString currency;
    QString timestamp;
    // A new object counts as open until this is set.
    bool isClosed = false;

    static constexpr const char *tableName = "POSShiftEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("dbShiftId", &POSShiftEntity::dbShiftId),
            column("shiftId", &POSShiftEntity::shiftId),
            column("userId", &POSShiftEntity::userId),
            column("profileId", &POSShiftEntity::profileId),
            column("currency", &POSShiftEntity::currency),
            column("timestamp", &POSShiftEntity::timestamp),
            column("isClosed", &POSShiftEntity::isClosed));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbShiftId")}; }
};
