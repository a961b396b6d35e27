#include "pos_previous_entry_file.h"

#include "pos_v3/models/json_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

const QString keptAsideMark = QStringLiteral(".unreadable-");
const QString entriesKey = QStringLiteral("entries");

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

// Also a link that leads nowhere or to itself: QFileInfo follows links.
bool standsAt(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

POSPreviousEntryFile::POSPreviousEntryFile(QString path) : m_path(std::move(path)) {}

bool POSPreviousEntryFile::exists() const
{
    return !m_path.isEmpty() && standsAt(m_path);
}

POSPreviousEntryFile::Reading POSPreviousEntryFile::read() const
{
    Reading reading;
    QJsonArray entries;
    try {
        if (QFileInfo(m_path).isDir())
            throw std::runtime_error("it is a folder");
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QJsonValue document = JsonReader::parse(file.readAll());
        const QJsonValue listed = document.toObject().value(entriesKey);
        if (!listed.isArray())
            throw std::runtime_error("it holds no list of entries");
        entries = listed.toArray();
    } catch (const std::exception &error) {
        reading.failure = QString::fromUtf8(error.what());
        return reading;
    }
    // One entry that cannot be read keeps no other from the store.
    QStringList failures;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QJsonValue entry = entries.at(index);
        try {
            reading.entries << readKept(JsonReader(entry, QStringLiteral("unsent payment entry %1").arg(index + 1)));
        } catch (const std::exception &error) {
            reading.unreadable.append(JsonReader::plain(entry));
            failures << QString::fromUtf8(error.what());
        }
    }
    reading.failure = failures.join(QStringLiteral("; "));
    return reading;
}

QString POSPreviousEntryFile::settle(const Reading &reading) const
{
    if (reading.failure.isEmpty()) {
        QFile::remove(m_path);
        return {};
    }
    // The entries that cannot be read leave with the file once kept aside: the others are in the store.
    if (!reading.entries.isEmpty()) {
        if (const QString kept = writeAside(reading.unreadable); !kept.isEmpty()) {
            QFile::remove(m_path);
            return kept;
        }
    }
    return moveAside();
}

QString POSPreviousEntryFile::asideName() const
{
    const QString stem = m_path + keptAsideMark + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int suffix = 2; standsAt(target); ++suffix)
        target = QStringLiteral("%1-%2").arg(stem).arg(suffix);
    return target;
}

QString POSPreviousEntryFile::moveAside() const
{
    const QString target = asideName();
    // The link itself moves, wherever it leads: Qt's renames refuse a link that leads nowhere.
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(m_path).toStdString(), QFile::encodeName(target).toStdString(), failure);
    return failure ? QString() : QFileInfo(target).fileName();
}

QString POSPreviousEntryFile::writeAside(const QJsonArray &unreadable) const
{
    const QString target = asideName();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(QJsonObject{{entriesKey, unreadable}}).toJson());
    return file.commit() ? QFileInfo(target).fileName() : QString();
}

QStringList POSPreviousEntryFile::keptAside() const
{
    if (m_path.isEmpty())
        return {};
    const QFileInfo file(m_path);
    return file.dir().entryList({file.fileName() + keptAsideMark + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System,
                                QDir::Name);
}
