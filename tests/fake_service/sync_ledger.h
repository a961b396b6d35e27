#pragma once

#include "fake_service.h"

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
// holdSubmittedDrafts is on), counts every arrival and every repeat, and can fail sync requests the
// way a real network does. A return against an invoice that would take back more of a line than
// the returns it holds against that invoice have left is refused with 400 and why; the same return
// again is the one held, and taken.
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
    // The returns held against the invoice.
    [[nodiscard]] std::vector<QJsonObject> returnsAgainst(const QString &invoiceId) const;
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
    [[nodiscard]] bool isHeld(const QString &localId) const;
    // Called with the mutex held; `endpoint` keeps content checks to sales sent the same way.
    void record(const QString &localId, const QByteArray &body, const QString &endpoint);

    // One request is admitted at a time, so a return is checked against what it is then held beside.
    // Recursive: a test may wrap the draft route in this ledger again over its own wrapper.
    std::recursive_mutex m_admitting;
    mutable std::mutex m_mutex;
    std::function<Fault()> m_choose;
    QSet<QString> m_refused;
    std::map<QString, QByteArray> m_recorded;
    std::map<QString, QString> m_recordedBy;
    std::map<QString, int> m_arrivals;
    std::map<QString, int> m_draftSubmissions;
    int m_resends = 0;
    int m_answersLost = 0;
    int m_conflicts = 0;
    int m_requests = 0;
};
