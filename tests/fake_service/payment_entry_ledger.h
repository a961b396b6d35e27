#pragma once

#include "fake_service.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

// The service's side of payment entries: it records each entry once by its local id, answers a
// repeat with the receipt of the recorded one, and can lose its answer after recording. Told what
// the invoices owe, it refuses an entry that allocates to an invoice more than is left of it.
class PaymentEntryLedger
{
public:
    // Answers POST /api/pos/payment-entries from now on.
    void install(FakeService &service);

    // The next `count` entries are recorded and their answers lost.
    void dropAnswers(int count);
    // The next entries are refused with 400 and this message, nothing recorded.
    void refuseWith(const QString &message);
    // What an invoice owes before the entries recorded; none for an invoice it cannot tell.
    void setOwed(std::function<std::optional<double>(const QString &invoiceId)> owed);

    // Local id -> the entry as first recorded (its JSON object, compact).
    [[nodiscard]] std::map<QString, QByteArray> recorded() const;
    [[nodiscard]] int arrivals() const;
    // How many times the entry with this local id arrived.
    [[nodiscard]] int arrivalsOf(const QString &localId) const;
    // Invoice id -> what the entries recorded allocated to it.
    [[nodiscard]] std::map<QString, double> allocated() const;

private:
    FakeService::Response answer(const FakeService::Request &request);
    // Called with the mutex held.
    [[nodiscard]] std::map<QString, double> allocatedLocked() const;
    [[nodiscard]] std::optional<QString> allocationRefusal(const QJsonObject &entry) const;

    mutable std::mutex m_mutex;
    std::map<QString, QByteArray> m_recorded;
    std::map<QString, QString> m_entryIds;
    int m_drops = 0;
    int m_arrivals = 0;
    std::map<QString, int> m_arrivalsById;
    QString m_refusal;
    std::function<std::optional<double>(const QString &)> m_owed;
};
