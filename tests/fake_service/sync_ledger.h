#pragma once

#include "fake_service.h"
#include "served_stock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// The service's side of the offline sale sync: it records each sale once by its local id, however
// often and by whichever endpoint it arrives (the sync, or a submitted draft once
// holdSubmittedDrafts is on), with what it moved of the stock, counts every arrival and every
// repeat, and can fail sync requests the way a real network does. A sale of a serial it delivered
// already, a return against an invoice it does not know, and a return against an invoice of a line
// the invoice did not sell, of more than the returns it holds against that invoice have left, or
// with more of the invoice's discount than those lines give back, is refused with 400 and why; the
// same sale or return again is the one held, and taken.
class SyncLedger
{
public:
    enum class Fault {
        None,
        DropBeforeRecording, // the connection breaks before the service has read the batch
        ServerError,         // 500 with a JSON error, nothing recorded
        Slow,                // recorded, answered after `slowDelay`
        DropAfterRecording,  // recorded, then the answer is lost
    };

    // Answers POST /api/pos/sync from now on.
    void install(FakeService &service);
    // Submitted drafts with a local id join the ledger; the draft route installed before keeps answering.
    void holdSubmittedDrafts(FakeService &service);

    // Chooses the fault of each request; called on the service's thread.
    void setFaults(std::function<Fault()> choose);
    // A batch holding one of these local ids is refused with 400 and nothing of it is recorded.
    void refuse(QSet<QString> localIds);

    // Local id -> the sale as first recorded (its JSON object, compact).
    [[nodiscard]] std::map<QString, QByteArray> recorded() const;
    // The returns held against the invoice, in the order the service took them.
    [[nodiscard]] std::vector<QJsonObject> returnsAgainst(const QString &invoiceId) const;
    // What the sales and returns held moved of the stock, in the order the service took them.
    [[nodiscard]] std::vector<StockMove> stockMoves() const;
    // How many times the service received each local id, refused and failed requests included.
    [[nodiscard]] std::map<QString, int> arrivals() const;
    // Sales that reached the service again after it had recorded them, by either endpoint.
    [[nodiscard]] int resends() const;
    // Sales recorded whose answer the service then lost: each may fairly come again.
    [[nodiscard]] int answersLost() const;
    // Local ids of submitted drafts the service answered with success, however often each came.
    [[nodiscard]] std::map<QString, int> draftSubmissions() const;
    // Arrivals of a local id whose content differs from what was recorded first.
    [[nodiscard]] int conflicts() const;
    [[nodiscard]] int requests() const;

    std::chrono::milliseconds slowDelay{300};
    // A submitted draft is recorded, then its answer is lost.
    std::atomic<bool> loseDraftAnswers = false;

private:
    FakeService::Response answer(const FakeService &service, const FakeService::Request &request);
    // Why `sale`, a return against an invoice, cannot be held beside the returns held against it and
    // those `admitted` before it in its request; none when it can, or when it is held already.
    [[nodiscard]] std::optional<QString> returnRefusal(const FakeService &service, const QJsonObject &sale,
                                                       const std::vector<QJsonObject> &admitted) const;
    // Why `sale` cannot sell a serial it names: the service delivered it already, by a sale it holds
    // or one `admitted` before it; none when it can, or when it is held already.
    [[nodiscard]] std::optional<QString> serialRefusal(const QJsonObject &sale, const std::vector<QJsonObject> &admitted) const;
    [[nodiscard]] bool isHeld(const QString &localId) const;
    // Called with the mutex held; `endpoint` keeps content checks to sales sent the same way, and
    // `moves` is what the sale moves of the stock when it is recorded first.
    void record(const QString &localId, const QByteArray &body, const QString &endpoint, std::vector<StockMove> moves);

    // One request is admitted at a time, so a return is checked against what it is then held beside.
    // Recursive: a test may wrap the draft route in this ledger again over its own wrapper.
    std::recursive_mutex m_admitting;
    mutable std::mutex m_mutex;
    std::function<Fault()> m_choose;
    QSet<QString> m_refused;
    std::map<QString, QByteArray> m_recorded;
    std::vector<QString> m_order; // local ids in the order recorded
    std::map<QString, std::vector<StockMove>> m_moves;
    std::map<QString, QString> m_recordedBy;
    std::map<QString, int> m_arrivals;
    std::map<QString, int> m_draftSubmissions;
    int m_resends = 0;
    int m_answersLost = 0;
    int m_conflicts = 0;
    int m_requests = 0;
};
