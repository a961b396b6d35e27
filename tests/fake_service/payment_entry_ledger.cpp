/*
 * Takes payment entries posted to the service and keeps each in memory, answering with a receipt.
 * An arrival is counted first, then refused or recorded, and the answer is built from the recorded
 * entry, not from the request just read. What the recorded entries allocate is summed from their
 * stored JSON again for each new entry, so there is no running total to keep in step. One mutex
 * guards all of this state, since requests and the calls that set up or read the ledger may
 * overlap.
 */
#include "payment_entry_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// A refusal passes null data and a text; a success leaves errorMessage null.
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
    // The five-argument arg() fills all the places in one pass, so a customerId that itself
    // contains %3 is not substituted again.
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
    // The handler keeps a pointer to this ledger, so the ledger must outlive the service's use of
    // the route.
    service.handle(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries"),
                   [this](const FakeService::Request &request) { return answer(request); });
}

void PaymentEntryLedger::dropAnswers(int count)
{
    const std::lock_guard lock(m_mutex);
    // Replaces what is left of an earlier count; it does not add to it.
    m_drops = count;
}

void PaymentEntryLedger::refuseWith(const QString &message)
{
    const std::lock_guard lock(m_mutex);
    // The refusal stays in force until this is called again with an empty message.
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

void PaymentEntryLedger::setOwed(std::function<std::optional<double>(const QString &)> owed)
{
    const std::lock_guard lock(m_mutex);
    // Entries already recorded are not checked again, but they count against what the new function
    // says is owed.
    m_owed = std::move(owed);
}

std::map<QString, double> PaymentEntryLedger::allocated() const
{
    const std::lock_guard lock(m_mutex);
    return allocatedLocked();
}

// The mutex is not recursive, so code that already holds it must call this and not allocated(),
// which would lock it a second time. Allocations to the same invoice add up, over entries and
// within one.
std::map<QString, double> PaymentEntryLedger::allocatedLocked() const
{
    std::map<QString, double> allocated;
    for (const auto &[key, body] : m_recorded) {
        for (const QJsonValue allocation : QJsonDocument::fromJson(body)[QStringLiteral("salesInvoices")].toArray())
            allocated[allocation[QStringLiteral("SalesInvoiceId")].toString()] += allocation[QStringLiteral("AllocatedAmount")].toDouble();
    }
    return allocated;
}

std::optional<QString> PaymentEntryLedger::allocationRefusal(const QJsonObject &entry) const
{
    // With no function set, every allocation passes.
    if (!m_owed)
        return std::nullopt;
    const std::map<QString, double> before = allocatedLocked();
    for (const QJsonValue allocation : entry.value(QStringLiteral("salesInvoices")).toArray()) {
        const QString invoiceId = allocation[QStringLiteral("SalesInvoiceId")].toString();
        // This runs with the mutex held, so the function given to setOwed must not call the
        // ledger's public methods, or it would deadlock.
        const std::optional<double> owed = m_owed(invoiceId);
        if (!owed)
            continue;
        const auto paid = before.find(invoiceId);
        // With 100 owed and 60 recorded, 40 is left: an amount of 40 passes, and 40.01 is refused.
        // With -30 left, -30 passes and 10 is refused, as the product is below 0.
        const double left = *owed - (paid == before.end() ? 0.0 : paid->second);
        const double amount = allocation[QStringLiteral("AllocatedAmount")].toDouble();
        // An invoice owed to the customer (below 0) is paid out in amounts below 0; a cent is rounding.
        if (amount * left < 0 || std::abs(amount) > std::abs(left) + 0.005)
            return QStringLiteral("Invoice %1 has %2 outstanding").arg(invoiceId, QString::number(left, 'f', 2));
    }
    return std::nullopt;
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
    // Counted before any refusal, so refused entries and repeats count as arrivals too.
    ++m_arrivals;
    ++m_arrivalsById[localId];
    if (!m_refusal.isEmpty())
        return {400, envelope(QJsonValue::Null, m_refusal)};
    // Without a local id every arrival is a new entry, as the service cannot tell a retry.
    const QString key = localId.isEmpty() ? QStringLiteral("#%1").arg(m_arrivals) : localId;
    // A repeat skips the allocation check, because its own amount is already in the recorded sum:
    // after an entry of 100 against an invoice owing 100, the retry would find 0 left and be
    // refused.
    if (!m_entryIds.contains(key)) {
        if (const std::optional<QString> refusal = allocationRefusal(entry))
            return {400, envelope(QJsonValue::Null, *refusal)};
        // The right side is evaluated before the new key is added, so the first entry is PE-1.
        m_entryIds[key] = QStringLiteral("PE-%1").arg(m_entryIds.size() + 1);
        m_recorded[key] = QJsonDocument(entry).toJson(QJsonDocument::Compact);
    }
    const QString entryId = m_entryIds[key];
    // A repeat that carries other amounts still gets the receipt of the entry as first recorded.
    const QJsonObject first = QJsonDocument::fromJson(m_recorded[key]).object();
    const QByteArray body = envelope(QJsonObject{{QStringLiteral("paymentEntryId"), entryId}, {QStringLiteral("receipt"), receiptOf(entryId, first)}});
    // Reached only once the entry is recorded, so a retry after a lost answer finds it. Refused
    // entries use up no drops, but repeats do.
    if (m_drops > 0) {
        --m_drops;
        return {200, body, "application/json", true};
    }
    return {200, body};
}
