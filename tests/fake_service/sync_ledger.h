#pragma once

#include "fake_service.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

// The service's side of the offline sale sync: it records each sale once by its local id, however
// often it arrives, counts every arrival, and can fail requests the way a real network does.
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

    // Chooses the fault of each request; called on the service's thread.
    void setFaults(std::function<Fault()> choose);
    // A batch holding one of these local ids is refused with 400 and nothing of it is recorded.
    void refuse(QSet<QString> localIds);

    // Local id -> the sale as first recorded (its JSON object, compact).
    [[nodiscard]] std::map<QString, QByteArray> recorded() const;
    // How many times the service received each local id, refused and failed requests included.
    [[nodiscard]] std::map<QString, int> arrivals() const;
    // Sales that reached the service again after it had recorded them.
    [[nodiscard]] int resends() const;
    // Arrivals of a local id whose content differs from what was recorded first.
    [[nodiscard]] int conflicts() const;
    [[nodiscard]] int requests() const;

    std::chrono::milliseconds slowDelay{300};

private:
    FakeService::Response answer(const FakeService::Request &request);

    mutable std::mutex m_mutex;
    std::function<Fault()> m_choose;
    QSet<QString> m_refused;
    std::map<QString, QByteArray> m_recorded;
    std::map<QString, int> m_arrivals;
    int m_resends = 0;
    int m_conflicts = 0;
    int m_requests = 0;
};
