#include "sync_ledger.h"

#include "draft_invoice_desk.h"
#include "invoice_returns.h"
#include "served_catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <thread>

namespace {

const QByteArray kAccepted = R"({"data":null,"errorMessage":null,"message":null,"validationErrors":[]})";

QByteArray failure(const QString &message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonValue::Null},
                                     {QStringLiteral("errorMessage"), message},
                                     {QStringLiteral("validationErrors"), QJsonArray{}}})
        .toJson(QJsonDocument::Compact);
}

// The draft-invoice endpoint's own rule: a return is sent in positive quantities, as a sale is.
std::optional<QString> lineRefusal(const QJsonObject &sale)
{
    for (const QJsonValue &line : sale.value(QStringLiteral("items")).toArray()) {
        if (line.toObject().value(QStringLiteral("quantity")).toDouble() <= 0)
            return QStringLiteral("The quantity of item %1 must be above 0").arg(line.toObject().value(QStringLiteral("id")).toString());
    }
    return std::nullopt;
}

} // namespace

void SyncLedger::install(FakeService &service)
{
    service.handle(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"),
                   [this, &service](const FakeService::Request &request) { return answer(service, request); });
}

void SyncLedger::setFaults(std::function<Fault()> choose)
{
    const std::lock_guard lock(m_mutex);
    m_choose = std::move(choose);
}

void SyncLedger::refuse(QSet<QString> localIds)
{
    const std::lock_guard lock(m_mutex);
    m_refused = std::move(localIds);
}

FakeService::Response SyncLedger::answer(const FakeService &service, const FakeService::Request &request)
{
    const QJsonArray transactions = request.json().toObject().value(QStringLiteral("transactions")).toArray();
    Fault fault = Fault::None;
    {
        const std::lock_guard admitting(m_admitting);
        {
            const std::lock_guard lock(m_mutex);
            ++m_requests;
            if (m_choose)
                fault = m_choose();
            for (const QJsonValue &sale : transactions)
                ++m_arrivals[sale.toObject().value(QStringLiteral("localId")).toString()];
            if (fault == Fault::DropBeforeRecording)
                return {200, kAccepted, "application/json", true};
            if (fault == Fault::ServerError)
                return {500, failure(QStringLiteral("Internal server error"))};
            for (const QJsonValue &sale : transactions) {
                const QString localId = sale.toObject().value(QStringLiteral("localId")).toString();
                if (m_refused.contains(localId))
                    return {400, failure(QStringLiteral("Sale %1 is refused").arg(localId))};
                if (const std::optional<QString> refusal = lineRefusal(sale.toObject()))
                    return {400, failure(*refusal)};
            }
        }
        // Checked without the lock: an invoice's lines are read through the service's own routes.
        std::vector<QJsonObject> admitted;
        for (const QJsonValue &sale : transactions) {
            if (const std::optional<QString> refusal = returnRefusal(service, sale.toObject(), admitted))
                return {400, failure(*refusal)};
            admitted.push_back(sale.toObject());
        }
        const std::lock_guard lock(m_mutex);
        for (const QJsonObject &sale : admitted) {
            record(sale.value(QStringLiteral("localId")).toString(), QJsonDocument(sale).toJson(QJsonDocument::Compact),
                   QStringLiteral("sync"));
        }
        if (fault == Fault::DropAfterRecording)
            m_answersLost += static_cast<int>(transactions.size());
    }
    if (fault == Fault::Slow)
        std::this_thread::sleep_for(slowDelay);
    return {200, kAccepted, "application/json", fault == Fault::DropAfterRecording};
}

void SyncLedger::record(const QString &localId, const QByteArray &body, const QString &endpoint)
{
    const auto [it, inserted] = m_recorded.emplace(localId, body);
    if (inserted) {
        m_recordedBy[localId] = endpoint;
        return;
    }
    ++m_resends;
    if (m_recordedBy[localId] == endpoint && it->second != body)
        ++m_conflicts;
}

void SyncLedger::holdSubmittedDrafts(FakeService &service)
{
    const QString path = QStringLiteral("/api/pos/create-update-validate-draft-invoice");
    const FakeService::Handler drafts = service.handler(QStringLiteral("POST"), path);
    service.handle(QStringLiteral("POST"), path, [this, &service, drafts](const FakeService::Request &request) {
        const QJsonObject sent = request.json().toObject();
        const QString localId = sent.value(QStringLiteral("localId")).toString();
        const bool submitted = sent.value(QStringLiteral("isSubmit")).toBool() && !localId.isEmpty();
        const std::lock_guard admitting(m_admitting);
        // A draft that is only checked is refused too, so the till hears it before it stores the return.
        const std::optional<QString> refusal = returnRefusal(service, sent, {});
        FakeService::Response response = refusal ? DraftInvoiceDesk::refusal(*refusal)
                                         : drafts ? drafts(request)
                                                  : FakeService::Response{404, {}};
        if (!submitted)
            return response;
        const std::lock_guard lock(m_mutex);
        ++m_arrivals[localId];
        if (response.status == 200) {
            ++m_draftSubmissions[localId];
            record(localId, QJsonDocument(sent).toJson(QJsonDocument::Compact), QStringLiteral("draft"));
            if (loseDraftAnswers) {
                ++m_answersLost;
                response.dropConnection = true;
            }
        }
        return response;
    });
}

std::optional<QString> SyncLedger::returnRefusal(const FakeService &service, const QJsonObject &sale,
                                                 const std::vector<QJsonObject> &admitted) const
{
    const QString invoiceId = sale.value(QStringLiteral("returnedInvoiceId")).toString();
    if (!sale.value(QStringLiteral("isReturn")).toBool() || invoiceId.isEmpty() || isHeld(sale.value(QStringLiteral("localId")).toString()))
        return std::nullopt;
    InvoiceReturns returns(invoiceId, ServedCatalogue(service).invoiceLines(invoiceId));
    for (const QJsonObject &held : returnsAgainst(invoiceId))
        (void)returns.takeBack(held);
    for (const QJsonObject &before : admitted) {
        if (before.value(QStringLiteral("isReturn")).toBool() && before.value(QStringLiteral("returnedInvoiceId")).toString() == invoiceId
            && !isHeld(before.value(QStringLiteral("localId")).toString()))
            (void)returns.takeBack(before);
    }
    return returns.takeBack(sale);
}

bool SyncLedger::isHeld(const QString &localId) const
{
    const std::lock_guard lock(m_mutex);
    return !localId.isEmpty() && m_recorded.contains(localId);
}

std::vector<QJsonObject> SyncLedger::returnsAgainst(const QString &invoiceId) const
{
    std::vector<QJsonObject> returns;
    for (const auto &[localId, body] : recorded()) {
        const QJsonObject sale = QJsonDocument::fromJson(body).object();
        if (sale.value(QStringLiteral("isReturn")).toBool() && sale.value(QStringLiteral("returnedInvoiceId")).toString() == invoiceId)
            returns.push_back(sale);
    }
    return returns;
}

int SyncLedger::answersLost() const
{
    const std::lock_guard lock(m_mutex);
    return m_answersLost;
}

std::map<QString, int> SyncLedger::draftSubmissions() const
{
    const std::lock_guard lock(m_mutex);
    return m_draftSubmissions;
}

std::map<QString, QByteArray> SyncLedger::recorded() const
{
    const std::lock_guard lock(m_mutex);
    return m_recorded;
}

std::map<QString, int> SyncLedger::arrivals() const
{
    const std::lock_guard lock(m_mutex);
    return m_arrivals;
}

int SyncLedger::resends() const
{
    const std::lock_guard lock(m_mutex);
    return m_resends;
}

int SyncLedger::conflicts() const
{
    const std::lock_guard lock(m_mutex);
    return m_conflicts;
}

int SyncLedger::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}
