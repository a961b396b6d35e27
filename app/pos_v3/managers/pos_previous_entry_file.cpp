#include "pos_pending_entry_file.h"

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include <exception>

namespace {

QString localIdOf(const POSPendingEntryFile::Entry &entry)
{
    return entry.input.localId.value_or(QString());
}

JsonWriter entryJson(const POSPaymentEntry &entry)
{
    return JsonWriter()
        .text(QStringLiteral("shiftId"), entry.shiftId)
        .text(QStringLiteral("userId"), entry.userId)
        .text(QStringLiteral("customerId"), entry.customerId)
        .text(QStringLiteral("currency"), entry.currency)
        .text(QStringLiteral("mode"), entry.mode)
        .text(QStringLiteral("modeOfPayment"), entry.modeOfPayment)
        .number(QStringLiteral("amount"), entry.amount)
        .text(QStringLiteral("timestamp"), entry.timestamp);
}

POSPaymentEntry readEntry(const JsonReader &json)
{
    return {json.text(QStringLiteral("shiftId")),  json.text(QStringLiteral("userId")),
            json.text(QStringLiteral("customerId")), json.text(QStringLiteral("currency")),
            json.text(QStringLiteral("mode")),     json.text(QStringLiteral("modeOfPayment")),
            json.number(QStringLiteral("amount")), json.text(QStringLiteral("timestamp"))};
}

JsonWriter pendingJson(const POSPendingEntryFile::Entry &pending)
{
    JsonWriter json;
    json.object(QStringLiteral("input"), pending.input.toJson()).object(QStringLiteral("entry"), entryJson(pending.entry));
    if (pending.storedId)
        json.integer(QStringLiteral("storedId"), *pending.storedId);
    return json;
}

POSPendingEntryFile::Entry readPending(const JsonReader &json)
{
    POSPendingEntryFile::Entry pending;
    pending.input = POSSubmitPaymentEntryInputModel::fromJson(json.object(QStringLiteral("input")));
    pending.entry = readEntry(json.object(QStringLiteral("entry")));
    if (json.optionalNumber(QStringLiteral("storedId")))
        pending.storedId = json.integer(QStringLiteral("storedId"));
    return pending;
}

} // namespace

POSPendingEntryFile::POSPendingEntryFile(QString path, LoggerWithTag logger) : m_path(std::move(path)), m_logger(std::move(logger))
{
}

QList<POSPendingEntryFile::Entry> POSPendingEntryFile::load() const
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.exists())
        return {};
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const JsonReader json(JsonReader::parse(file.readAll()), QStringLiteral("pending entries"));
        return json.list(QStringLiteral("entries"), readPending);
    } catch (const std::exception &error) {
        m_logger.error(QStringLiteral("Unsent payment entries in %1 cannot be read: ").arg(m_path) + QString::fromUtf8(error.what()));
        return {};
    }
}

void POSPendingEntryFile::put(const Entry &entry) const
{
    QList<Entry> entries = load();
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry &kept) { return localIdOf(kept) == localIdOf(entry); });
    if (same != entries.end())
        *same = entry;
    else
        entries.append(entry);
    save(entries);
}

void POSPendingEntryFile::remove(const QString &localId) const
{
    QList<Entry> entries = load();
    if (entries.removeIf([&](const Entry &kept) { return localIdOf(kept) == localId; }) > 0)
        save(entries);
}

void POSPendingEntryFile::save(const QList<Entry> &entries) const
{
    if (m_path.isEmpty())
        return;
    QList<JsonWriter> written;
    for (const Entry &entry : entries)
        written.append(pendingJson(entry));
    QSaveFile file(m_path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(JsonWriter().list(QStringLiteral("entries"), written).toJson()) >= 0 && file.commit();
    if (!saved)
        m_logger.error(QStringLiteral("Unsent payment entries could not be kept in %1: %2").arg(m_path, file.errorString()));
}
