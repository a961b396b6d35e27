#pragma once

#include "pos_v3/database/repositories/pos_transaction_repository.h"
#include "pos_v3/payment_entry/pos_payment_entry_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

class POSPaymentEntryController;

// The payment entry's checks, then the entry sent and written down through the till's sender and
// its receipt printed; and the receipts of the cashier's entries that the service took when no
// screen waited for the answer.
class POSPaymentEntryRecording : public QObject
{
    Q_OBJECT

public:
    explicit POSPaymentEntryRecording(POSPaymentEntryController &screen);

    QCoro::Task<> submitPaymentEntry();
    QCoro::Task<> printReceipt();
    [[nodiscard]] const QList<POSWaitingReceipt> &waitingReceipts() const { return m_waitingReceipts; }
    [[nodiscard]] QString waitingReceiptsText() const;
    [[nodiscard]] bool isPrintingWaitingReceipt() const { return m_printingWaitingReceipt; }
    QCoro::Task<> loadWaitingReceipts();
    // Prints the oldest waiting receipt; once printed it is offered no more.
    QCoro::Task<> printWaitingReceipt();

private:
    [[nodiscard]] bool validatePaymentEntry(const POSInvoicesLoadedState &state);
    [[nodiscard]] POSSubmitPaymentEntryInputModel submission(const POSInvoicesLoadedState &state, const QString &openShiftId) const;
    [[nodiscard]] POSPaymentEntry localRecord(const POSInvoicesLoadedState &state, const POSSubmitPaymentEntryInputModel &input,
                                              const QString &shiftId) const;

    POSPaymentEntryController &m_screen;
    QList<POSWaitingReceipt> m_waitingReceipts;
    bool m_printingWaitingReceipt = false;
    // Only the latest read of the waiting receipts may change them.
    int m_waitingReceiptsRead = 0;
};
