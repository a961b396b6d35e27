#pragma once

#include "pos_v3/managers/pos_record_life.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

class POSReturnInvoiceController;
class POSReturnInvoiceLoadedState;

// The return screen's recording: the refund's checks, then the return built, stored, submitted and
// printed through its life; what a return does its own way in that life is said here.
class POSReturnRecording : public QObject
{
    Q_OBJECT

public:
    explicit POSReturnRecording(POSReturnInvoiceController &screen);

    // Stores the return, submits it and prints.
    QCoro::Task<> createTransaction();
    // Sends the stored return; true once the service has it.
    QCoro::Task<bool> submitTransaction();
    QCoro::Task<> submitAndComplete();
    QCoro::Task<> printReceipt();

private:
    [[nodiscard]] bool validateTransaction(const POSReturnInvoiceLoadedState &state) const;
    QCoro::Task<bool> passesRestrictedGroups(const POSReturnInvoiceLoadedState &state);
    POSTransaction buildTransaction(const POSReturnInvoiceLoadedState &state, const QString &deviceId) const;

    POSRecordLife::Kind kind();

    POSReturnInvoiceController &m_screen;
    POSRecordLife *m_life = nullptr;
};
