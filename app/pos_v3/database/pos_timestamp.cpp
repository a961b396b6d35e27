/*
 * Turns times into stored UTC text and back.
 */
#include "pos_timestamp.h"

namespace POSTimestamp {

QString toUtcText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime fromText(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text without a zone parses as local time already, so only UTC values are converted.
    if (time.isValid() && time.timeSpec() == Qt::UTC)
        time = time.toLocalTime();
    return time;
}

QString nowUtcText()
{
    return toUtcText(QDateTime::currentDateTimeUtc());
}

} // namespace POSTimestamp
