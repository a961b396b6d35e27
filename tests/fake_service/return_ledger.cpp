/*
 * Answers the draft-invoice endpoint with one fixed reply while keeping a record of submitted
 * returns. Only drafts with both isSubmit and isReturn set touch that record; others just get the
 * reply. A submitted return is counted, then refused or held, and its answer may be dropped last.
 */
#include "return_ledger.h"

#include "draft_invoice_desk.h"

#include <QJsonDocument>
#include <QJsonObject>

void ReturnLedger::install(FakeService &service, QByteArray reply)
{
    {
        // The lock ends with this block, so it is not held during the call into the service.
        const std::lock_guard lock(m_mutex);
        m_reply = std::move(reply);
    }
    service.handle(QStringLiteral("POST"), QStringLiteral("/api/pos/create-update-validate-draft-invoice"),
                   [this](const FakeService::Request &request) { return answer(request); });
}

void ReturnLedger::dropSubmitAnswers(int count)
{
    const std::lock_guard lock(m_mutex);
    m_drops = count;
}

void ReturnLedger::refuseSubmits(int count, QString message)
{
    const std::lock_guard lock(m_mutex);
    m_refusals = count;
    m_refusal = std::move(message);
}

FakeService::Response ReturnLedger::answer(const FakeService::Request &request)
{
    const QJsonObject draft = request.json().toObject();
    const std::lock_guard lock(m_mutex);
    if (!draft.value(QStringLiteral("isSubmit")).toBool() || !draft.value(QStringLiteral("isReturn")).toBool())
        return {200, m_reply};
    const QString localId = draft.value(QStringLiteral("localId")).toString();
    ++m_arrivals[localId];
    // Refusals are used up before drops: with one of each set, the first submit is refused, and
    // the second is held and its answer lost.
    if (m_refusals > 0) {
        --m_refusals;
        return DraftInvoiceDesk::refusal(m_refusal);
    }
    // emplace leaves an existing entry alone, so a retry never overwrites the return first held.
    m_held.emplace(localId, QJsonDocument(draft).toJson(QJsonDocument::Compact));
    const bool drop = m_drops > 0;
    if (drop)
        --m_drops;
    return {200, m_reply, "application/json", drop};
}

std::map<QString, QByteArray> ReturnLedger::held() const
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

std::map<QString, int> ReturnLedger::arrivals() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrivals;
}
