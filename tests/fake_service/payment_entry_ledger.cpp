#include "payment_entry_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray envelope(const QJsonValue &data, const QJsonValue &errorMessage = QJsonValue::Null)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data},
                                     {QStringLiteral("errorMessage"), errorMessage},
                                     {QStringLiteral("message"), QJsonValue::Null},
                                     {QStringLiteral("validationErrors"), QJsonArray{}}})
        .toJson(QJsonDocument::Compact);
}

// A receipt with what a real one carries: a script and a remote picture the printer must not run or fetch.
QString receiptOf(const QString &entryId, const QJsonObject &entry)
{
    return QStringLiteral("<html><head><style>@page{size:A4;margin:20mm}body{font-family:'Noto Sans','Noto Sans Arabic'}"
                          "h1{color:#EB5333}td{padding:4px 12px}</style>"
                          "</head><body>"
                          "<img src=\"http://receipts.invalid/logo.png\" alt=\"\">"
                          "<h1>Payment entry %1 - سند دفع</h1><table>"
                          "<tr><td>Customer / العميل</td><td>%2</td></tr>"
                          "<tr><td>Mode / النوع</td><td>%3</td></tr>"
                          "<tr><td>Mode of payment / طريقة الدفع</td><td>%4</td></tr>"
                          "<tr><td>Amount / المبلغ</td><td>%5</td></tr></table><script>document.body.innerHTML='SCRIPTED'</script></body></html>")
        .arg(entryId, entry.value(QStringLiteral("customerId")).toString(), entry.value(QStringLiteral("mode")).toString(),
             entry.value(QStringLiteral("modeOfPayment")).toString(), QString::number(entry.value(QStringLiteral("totalAmount")).toDouble(), 'f', 2));
}

} // namespace

void PaymentEntryLedger::install(FakeService &service)
{
    service.handle(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries"),
                   [this](const FakeService::Request &request) { return answer(request); });
}

void PaymentEntryLedger::dropAnswers(int count)
{
    const std::lock_guard lock(m_mutex);
    m_drops = count;
}

void PaymentEntryLedger::refuseWith(const QString &message)
{
    const std::lock_guard lock(m_mutex);
    m_refusal = message;
}

std::map<QString, QByteArray> PaymentEntryLedger::recorded() const
{
    const std::lock_guard lock(m_mutex);
    return m_recorded;
}

int PaymentEntryLedger::arrivals() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrivals;
}

int PaymentEntryLedger::arrivalsOf(const QString &localId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_arrivalsById.find(localId);
    return found == m_arrivalsById.end() ? 0 : found->second;
}

FakeService::Response PaymentEntryLedger::answer(const FakeService::Request &request)
{
    const QJsonObject entry = request.json().toObject();
    const QString localId = entry.value(QStringLiteral("localId")).toString();
    const std::lock_guard lock(m_mutex);
    ++m_arrivals;
    ++m_arrivalsById[localId];
    if (!m_refusal.isEmpty())
        return {400, envelope(QJsonValue::Null, m_refusal)};
    // Without a local id every arrival is a new entry, as the service cannot tell a retry.
    const QString key = localId.isEmpty() ? QStringLiteral("#%1").arg(m_arrivals) : localId;
    if (!m_entryIds.contains(key)) {
        m_entryIds[key] = QStringLiteral("PE-%1").arg(m_entryIds.size() + 1);
        m_recorded[key] = QJsonDocument(entry).toJson(QJsonDocument::Compact);
    }
    const QString entryId = m_entryIds[key];
    const QJsonObject first = QJsonDocument::fromJson(m_recorded[key]).object();
    const QByteArray body = envelope(QJsonObject{{QStringLiteral("paymentEntryId"), entryId}, {QStringLiteral("receipt"), receiptOf(entryId, first)}});
    if (m_drops > 0) {
        --m_drops;
        return {200, body, "application/json", true};
    }
    return {200, body};
}
