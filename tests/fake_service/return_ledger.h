#pragma once

#include "fake_service.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>

// The service's side of submitted returns: the draft-invoice endpoint holds each submitted return
// once by its local id, however often it arrives, can lose an answer after holding the return, and
// can refuse one.
class ReturnLedger
{
public:
    // Answers POST /api/pos/create-update-validate-draft-invoice with `reply` from now on.
    void install(FakeService &service, QByteArray reply);
    // The next `count` submits are held, then their connections break before the answer.
    void dropSubmitAnswers(int count);
    // The next `count` submits are refused with a 400 and `message`, as the service refuses what it
    // will not take; nothing is held.
    void refuseSubmits(int count, QString message);

    // Local id -> the return as first held (its JSON object, compact).
    [[nodiscard]] std::map<QString, QByteArray> held() const;
    // How many times each local id was submitted.
    [[nodiscard]] std::map<QString, int> arrivals() const;

private:
    FakeService::Response answer(const FakeService::Request &request);

    mutable std::mutex m_mutex;
    QByteArray m_reply;
    int m_drops = 0;
    int m_refusals = 0;
    QString m_refusal;
    std::map<QString, QByteArray> m_held;
    std::map<QString, int> m_arrivals;
};
