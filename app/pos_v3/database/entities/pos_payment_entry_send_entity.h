#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <tuple>

// A payment entry the till recorded, by its local id: its row among the shift's entries, the request
// that sends it, and whether the service has it. A table of the till's own beside the file format's.
struct POSPaymentEntrySendEntity
{
    QString localId;
    qint64 dbPaymentEntryId = 0;
    // The cashier under whose token it goes.
    QString userId;
    // The request as it first went, as JSON.
    QString request;
    bool isSent = false;

    // The prefix of the till's own objects (POSQueryIndexes::namePrefix) keeps it apart from the file format's tables.
    static constexpr const char *tableName = "vendora_payment_entry_sends";
    static auto columns()
    {
        return std::make_tuple(
            column("localId", &POSPaymentEntrySendEntity::localId),
            column("dbPaymentEntryId", &POSPaymentEntrySendEntity::dbPaymentEntryId),
            column("userId", &POSPaymentEntrySendEntity::userId),
            column("request", &POSPaymentEntrySendEntity::request),
            column("isSent", &POSPaymentEntrySendEntity::isSent));
    }
    static QStringList keyColumns() { return {QStringLiteral("localId")}; }
};
