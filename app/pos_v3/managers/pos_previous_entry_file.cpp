#include "pos_previous_entry_file.h"

#include "pos_v3/models/json_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace {

const QString keptAsideMark = QStringLiteral(".unreadable-");

POSPaymentEntry readEntry(const JsonReader &json)
{
    return {json.text(QStringLiteral("shiftId")),  json.text(QStringLiteral("userId")),
            json.text(QStringLiteral("customerId")), json.text(QStringLiteral("currency")),
            json.text(QStringLiteral("mode")),     json.text(QStringLiteral("modeOfPayment")),
            json.number(QStringLiteral("amount")), json.text(QStringLiteral("timestamp"))};
}

POSPaymentEntrySend readKept(const JsonReader &json)
{
    POSPaymentEntrySend kept;
    kept.input = POSSubmitPaymentEntryInputModel::fromJson(json.object(QStringLiteral("input")));
    if (kept.input.localId.value_or(QString()).isEmpty())
        throw std::runtime_error("an entry has no local id");
    kept.entry = readEntry(json.object(QStringLiteral("entry")));
    if (json.optionalNumber(QStringLiteral("storedId")))
        kept.dbPaymentEntryId = json.integer(QStringLiteral("storedId"));
    return kept;
}

} // namespace

POSPreviousEntryFile::POSPreviousEntryFile(QString path) : m_path(std::move(path)) {}

bool POSPreviousEntryFile::exists() const
{
    return !m_path.isEmpty() && QFileInfo::exists(m_path);
}

POSPreviousEntryFile::Reading POSPreviousEntryFile::read() const
{
    Reading reading;
    QFile file(m_path);
    try {
        if (QFileInfo(m_path).isDir())
            throw std::runtime_error("it is a folder");
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const JsonReader json(JsonReader::parse(file.readAll()), QStringLiteral("unsent payment entries"));
        reading.entries = json.list(QStringLiteral("entries"), readKept);
    } catch (const std::exception &error) {
        reading.entries.clear();
        reading.failure = QString::fromUtf8(error.what());
    }
    return reading;
}

QString POSPreviousEntryFile::keepAside() const
{
    const QString stem = m_path + keptAsideMark + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int suffix = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++suffix)
        target = QStringLiteral("%1-%2").arg(stem).arg(suffix);
    return QDir().rename(m_path, target) ? QFileInfo(target).fileName() : QString();
}

bool POSPreviousEntryFile::remove() const
{
    return QFile::remove(m_path);
}

QStringList POSPreviousEntryFile::keptAside() const
{
    if (m_path.isEmpty())
        return {};
    const QFileInfo file(m_path);
    return file.dir().entryList({file.fileName() + keptAsideMark + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System,
                                QDir::Name);
}
