#pragma once

#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

// One unsent payment entry as the previous version kept it in its file beside the store, with the
// row it wrote for the entry when it named one.
inline QJsonObject keptPaymentEntry(const POSSubmitPaymentEntryInputModel &input, const POSPaymentEntry &row,
                                    std::optional<qint64> storedId = std::nullopt)
{
    QJsonObject entry{{"input", QJsonDocument::fromJson(input.toJson().toJson()).object()},
                      {"entry", QJsonObject{{"shiftId", row.shiftId}, {"userId", row.userId}, {"customerId", row.customerId},
                                            {"currency", row.currency}, {"mode", row.mode}, {"modeOfPayment", row.modeOfPayment},
                                            {"amount", row.amount}, {"timestamp", row.timestamp}}}};
    if (storedId)
        entry.insert(QStringLiteral("storedId"), *storedId);
    return entry;
}
