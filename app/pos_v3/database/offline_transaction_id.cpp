/*
 * Builds a readable id from the device, the time of the sale and its row key, refusing a time it
 * cannot parse.
 */
#include "offline_transaction_id.h"

#include <QDateTime>
#include <QLocale>

#include <stdexcept>

QString makeOfflineTransactionId(const std::optional<QString> &deviceName, const QString &deviceId,
                                 const QString &utcTimestamp, qint64 dbTransactionId)
{
    const QDateTime time = QDateTime::fromString(utcTimestamp, Qt::ISODateWithMs);
    if (!time.isValid())
        throw std::invalid_argument("The stored time of the sale is not an ISO-8601 text: " + utcTimestamp.toStdString());
    // An absent name and an empty one both fall back to the device id.
    const QString device = deviceName.value_or(QString()).isEmpty() ? deviceId : *deviceName;
    // The fixed locale keeps the digits the same whatever the till's language;
    // 2024-03-05T14:07:09Z gives 20240305-140709.
    const QString stamp = QLocale(QLocale::English, QLocale::UnitedStates).toString(time.toUTC(), QStringLiteral("yyyyMMdd-HHmmss"));
    return QStringLiteral("POS-%1-%2-%3").arg(device, stamp, QString::number(dbTransactionId));
}
