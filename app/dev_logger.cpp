/*
 * Formats each record as local time, tag and text and sends it to Qt's logging under one category.
 */
#include "dev_logger.h"

#include <QDateTime>
#include <QLoggingCategory>

// The message handler in diagnostic_log_file.cpp matches this exact name; change both together.
Q_LOGGING_CATEGORY(vendoraLog, "vendora")

namespace {

QString record(const QString &text, const QString &tag)
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QStringLiteral(" [") + tag
           + QStringLiteral("] ") + text;
}

} // namespace

void DevLogger::info(const QString &message, const QString &tag) const
{
    // noquote() stops Qt from quoting and escaping the text.
    qCInfo(vendoraLog).noquote() << record(QStringLiteral("Info: ") + message, tag);
}

void DevLogger::error(const QString &message, const QString &tag, const QString &) const
{
    qCWarning(vendoraLog).noquote() << record(QStringLiteral("Error: ") + message, tag);
}
