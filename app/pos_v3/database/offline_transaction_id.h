#pragma once

#include <QString>

#include <optional>

// The id a sale stored at the till is known by until the service has it:
// "POS-" + device name (device id when the name is empty) + "-" + UTC "yyyyMMdd-HHmmss" + "-" + row key.
// Throws std::invalid_argument when the stored time is not an ISO-8601 text.
[[nodiscard]] QString makeOfflineTransactionId(const std::optional<QString> &deviceName, const QString &deviceId,
                                               const QString &utcTimestamp, qint64 dbTransactionId);
