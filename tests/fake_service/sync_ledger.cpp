/*
 * Admits sales and returns from the sync route and from a wrapped draft route, and keeps each
 * local id once with its content and stock moves. Both routes check with serialRefusal() and
 * returnRefusal(), work out the moves and end in record(). Two locks divide the work: m_admitting
 * spans a request from its checks to its recording, and m_mutex, taken second and for short spans,
 * guards the fields. Helpers such as isHeld() and stockMoves() take m_mutex themselves, so they
 * must be called while it is free.
 */
#include "sync_ledger.h"

#include "draft_invoice_desk.h"
#include "invoice_returns.h"
#include "served_catalogue.h"
#include "served_stock.h"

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
    // Stops at the first bad line. A missing or non-numeric quantity reads as 0 and is refused; a
    // sale without lines passes.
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
    // Runs inside answer() with m_mutex held, so the function must not call back into this ledger:
    // the mutex is not recursive and the call would deadlock.
    m_choose = std::move(choose);
}

void SyncLedger::refuse(QSet<QString> localIds)
{
    const std::lock_guard lock(m_mutex);
    // Replaces the earlier set, so an empty one lifts all refusals.
    m_refused = std::move(localIds);
}

// Takes a batch whole or not at all: every refusal returns before the loop that records, so one
// bad sale keeps the others of its batch out too.
FakeService::Response SyncLedger::answer(const FakeService &service, const FakeService::Request &request)
{
    const QJsonArray transactions = request.json().toObject().value(QStringLiteral("transactions")).toArray();
    Fault fault = Fault::None;
    {
        // Held until the batch is recorded. Otherwise two requests selling the same serial could
        // both pass the checks before either was held.
        const std::lock_guard admitting(m_admitting);
        {
            const std::lock_guard lock(m_mutex);
            ++m_requests;
            if (m_choose)
                fault = m_choose();
            // Counted ahead of faults and refusals, so tests see each delivery attempt, including
            // those answered with an error.
            for (const QJsonValue &sale : transactions)
                ++m_arrivals[sale.toObject().value(QStringLiteral("localId")).toString()];
            // The last value drops the connection, so the sender cannot tell this from a sale that
            // was recorded and whose answer was lost.
            if (fault == Fault::DropBeforeRecording)
                return {200, kAccepted, "application/json", true};
            if (fault == Fault::ServerError)
                return {500, failure(QStringLiteral("Internal server error"))};
            for (const QJsonValue &sale : transactions) {
                const QString localId = sale.toObject().value(QStringLiteral("localId")).toString();
                // Tested without asking whether the sale is held, so even a repeat of a recorded
                // sale is refused while its id is in the set.
                if (m_refused.contains(localId))
                    return {400, failure(QStringLiteral("Sale %1 is refused").arg(localId))};
                if (const std::optional<QString> refusal = lineRefusal(sale.toObject()))
                    return {400, failure(*refusal)};
            }
        }
        // Checked without the lock: an invoice's lines and the catalogue are read through the service's own routes.
        std::vector<QJsonObject> admitted;
        // `admitted` grows as the loop goes, so a sale is also checked against those before it in
        // the batch: if two new sales name the same serial, the second is refused.
        for (const QJsonValue &sale : transactions) {
            std::optional<QString> refusal = serialRefusal(sale.toObject(), admitted);
            if (!refusal)
                refusal = returnRefusal(service, sale.toObject(), admitted);
            if (refusal)
                return {400, failure(*refusal)};
            admitted.push_back(sale.toObject());
        }
        // Worked out before m_mutex is taken, since reading the catalogue goes through the
        // service's routes, and a route wrapped by ServedStock asks stockMoves(), which needs that
        // mutex.
        std::vector<std::vector<StockMove>> moves;
        if (!admitted.empty()) {
            const ServedCatalogue catalogue(service);
            for (const QJsonObject &sale : admitted)
                moves.push_back(ServedStock::movesOf(catalogue, sale));
        }
        const std::lock_guard lock(m_mutex);
        // `moves` runs parallel to `admitted`. Sales held already are in both, and record() counts
        // them as repeats.
        for (size_t i = 0; i < admitted.size(); ++i) {
            const QJsonObject &sale = admitted[i];
            record(sale.value(QStringLiteral("localId")).toString(), QJsonDocument(sale).toJson(QJsonDocument::Compact),
                   QStringLiteral("sync"), std::move(moves[i]));
        }
        // Counts sales, not requests: losing the answer to a batch of three adds 3.
        if (fault == Fault::DropAfterRecording)
            m_answersLost += static_cast<int>(transactions.size());
    }
    // Both locks are released by now, so a slow answer does not hold up other requests.
    if (fault == Fault::Slow)
        std::this_thread::sleep_for(slowDelay);
    return {200, kAccepted, "application/json", fault == Fault::DropAfterRecording};
}

void SyncLedger::record(const QString &localId, const QByteArray &body, const QString &endpoint, std::vector<StockMove> moves)
{
    // emplace() leaves an existing entry alone, so the first content stays, and the moves of a
    // repeat are dropped rather than counted twice in the stock.
    const auto [it, inserted] = m_recorded.emplace(localId, body);
    if (inserted) {
        // These are filled together with m_recorded, which is why lookups by the ids in m_order
        // can use at().
        m_recordedBy[localId] = endpoint;
        m_order.push_back(localId);
        m_moves[localId] = std::move(moves);
        return;
    }
    ++m_resends;
    // Suppose a sale came first by the sync. Changed content by the sync again adds a resend and a
    // conflict; the same id as a draft adds just a resend, since the two endpoints' bodies are not
    // compared.
    if (m_recordedBy[localId] == endpoint && it->second != body)
        ++m_conflicts;
}

void SyncLedger::holdSubmittedDrafts(FakeService &service)
{
    const QString path = QStringLiteral("/api/pos/create-update-validate-draft-invoice");
    // Fetched before the route is replaced below, so the draft route has to be registered before
    // this method is called.
    const FakeService::Handler drafts = service.handler(QStringLiteral("POST"), path);
    service.handle(QStringLiteral("POST"), path, [this, &service, drafts](const FakeService::Request &request) {
        const QJsonObject sent = request.json().toObject();
        const QString localId = sent.value(QStringLiteral("localId")).toString();
        // Without a local id there is nothing to record the draft under, so it is answered like
        // one that is only checked.
        const bool submitted = sent.value(QStringLiteral("isSubmit")).toBool() && !localId.isEmpty();
        // Stays held while the earlier handler runs. If that handler is this ledger's own wrapper,
        // it locks again on the same thread, which the recursive mutex allows.
        const std::lock_guard admitting(m_admitting);
        // A draft that is only checked is refused too, so the till hears it before it stores the sale.
        std::optional<QString> refusal = serialRefusal(sent, {});
        if (!refusal)
            refusal = returnRefusal(service, sent, {});
        // The earlier handler is asked only when the ledger has no objection, so a refused draft
        // does not reach it.
        FakeService::Response response = refusal ? DraftInvoiceDesk::refusal(*refusal)
                                         : drafts ? drafts(request)
                                                  : FakeService::Response{404, {}};
        if (!submitted)
            return response;
        std::vector<StockMove> moves;
        // A repeat goes on with empty moves, which record() ignores, and spares reading the
        // catalogue. As in answer(), this comes before m_mutex is taken.
        if (response.status == 200 && !isHeld(localId))
            moves = ServedStock::movesOf(ServedCatalogue(service), sent);
        const std::lock_guard lock(m_mutex);
        // Refused submissions count as arrivals too; the counts below are for those answered with
        // 200.
        ++m_arrivals[localId];
        if (response.status == 200) {
            ++m_draftSubmissions[localId];
            record(localId, QJsonDocument(sent).toJson(QJsonDocument::Compact), QStringLiteral("draft"), std::move(moves));
            // The draft is recorded by now, so a till that sends it again after the broken
            // connection meets a held sale and counts as a resend.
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
    // A return held already passes, because counting it against the invoice again could use up
    // what it took itself. A return that names no invoice has nothing to be checked against.
    if (!sale.value(QStringLiteral("isReturn")).toBool() || invoiceId.isEmpty() || isHeld(sale.value(QStringLiteral("localId")).toString()))
        return std::nullopt;
    const std::optional<QJsonObject> invoice = ServedCatalogue(service).invoice(invoiceId);
    if (!invoice)
        return QStringLiteral("Invoice %1 was not found").arg(invoiceId);
    InvoiceReturns returns(invoiceId, *invoice);
    // Earlier returns are counted first, so that takeBack() judges this one by what they leave of
    // the invoice.
    for (const QJsonObject &held : returnsAgainst(invoiceId))
        returns.count(held);
    for (const QJsonObject &before : admitted) {
        // A return of this batch that is held already came in through returnsAgainst(); counting
        // it here as well would take its quantities twice.
        if (before.value(QStringLiteral("isReturn")).toBool() && before.value(QStringLiteral("returnedInvoiceId")).toString() == invoiceId
            && !isHeld(before.value(QStringLiteral("localId")).toString()))
            returns.count(before);
    }
    return returns.takeBack(sale);
}

std::optional<QString> SyncLedger::serialRefusal(const QJsonObject &sale, const std::vector<QJsonObject> &admitted) const
{
    if (sale.value(QStringLiteral("isReturn")).toBool() || isHeld(sale.value(QStringLiteral("localId")).toString()))
        return std::nullopt;
    // A serial is delivered while the last sale or return that moved it is a sale.
    std::map<std::pair<QString, QString>, bool> delivered;
    // Moves come in the order recorded, so the last one for an item and serial decides: sold, then
    // returned, leaves false and the serial can be sold again.
    for (const StockMove &move : stockMoves()) {
        if (!move.serial.isEmpty())
            delivered[{move.itemCode, move.serial}] = move.quantity < 0;
    }
    for (const QJsonObject &before : admitted) {
        // The moves of a held sale are in the map at their proper place. Say A sold a serial and B
        // returned it: if a batch repeats A and then sells the serial as C, applying A again would
        // mark it delivered and wrongly refuse C.
        if (isHeld(before.value(QStringLiteral("localId")).toString()))
            continue;
        for (const QJsonValue line : before.value(QStringLiteral("items")).toArray()) {
            if (const QString serial = line[QStringLiteral("serialNumber")].toString(); !serial.isEmpty())
                delivered[{line[QStringLiteral("id")].toString(), serial}] = !before.value(QStringLiteral("isReturn")).toBool();
        }
    }
    for (const QJsonValue line : sale.value(QStringLiteral("items")).toArray()) {
        const QString item = line[QStringLiteral("id")].toString();
        const QString serial = line[QStringLiteral("serialNumber")].toString();
        // A serial without any move is not in the map and passes, so only deliveries known to this
        // ledger block a sale.
        if (const auto found = delivered.find({item, serial}); !serial.isEmpty() && found != delivered.end() && found->second)
            return QStringLiteral("Serial number %1 of item %2 has been sold already").arg(serial, item);
    }
    return std::nullopt;
}

bool SyncLedger::isHeld(const QString &localId) const
{
    const std::lock_guard lock(m_mutex);
    // An empty id is not treated as held, so sales without an id do not skip the checks as if they
    // were repeats.
    return !localId.isEmpty() && m_recorded.contains(localId);
}

std::vector<QJsonObject> SyncLedger::returnsAgainst(const QString &invoiceId) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<QJsonObject> returns;
    // Goes by m_order because m_recorded is sorted by id, not by arrival. The stored bytes are
    // parsed afresh on each call.
    for (const QString &localId : m_order) {
        const QJsonObject sale = QJsonDocument::fromJson(m_recorded.at(localId)).object();
        if (sale.value(QStringLiteral("isReturn")).toBool() && sale.value(QStringLiteral("returnedInvoiceId")).toString() == invoiceId)
            returns.push_back(sale);
    }
    return returns;
}

std::vector<StockMove> SyncLedger::stockMoves() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<StockMove> moves;
    // The order is part of the result: serialRefusal() and the served serials both let the last
    // move win.
    for (const QString &localId : m_order)
        moves.insert(moves.end(), m_moves.at(localId).begin(), m_moves.at(localId).end());
    return moves;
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
    // Like the other getters, returns a copy made under the lock, so a test can read it while the
    // service goes on answering.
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
    // Counts requests to the sync route alone; drafts show up in arrivals() and
    // draftSubmissions().
    return m_requests;
}
