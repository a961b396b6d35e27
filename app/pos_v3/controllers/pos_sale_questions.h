#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class POSTransactionCreatedState;
class POSTransactionsController;

// What the sales screen asks before a sale in progress or a sale whose answer never came is left:
// on leaving the screen, on a new sale, on recording the same cart again, and once as the till goes
// offline.
class POSSaleQuestions : public QObject
{
    Q_OBJECT

public:
    explicit POSSaleQuestions(POSTransactionsController &sales);
    ~POSSaleQuestions() override;

    // Every way out of a stored sale whose answer never came under forced online mode asks first;
    // false when the cashier keeps it. Left, it is told that the sync sends it.
    QCoro::Task<bool> mayLeaveSale();
    // A cart like one of a sale stored under forced online mode whose answer never came: asks before
    // it becomes a second sale. The store remembers those sales across visits and restarts.
    QCoro::Task<bool> mayRecordSameCartAgain();
    QCoro::Task<> askToClearTransaction(QString questionKey);
    QCoro::Task<bool> canPopScreen();
    QCoro::Task<> returnedOnline();
    QCoro::Task<> returnedOffline();

private:
    // A sale in progress: lines not yet recorded, which going offline offers to clear and leaving drops.
    [[nodiscard]] bool hasSaleToClear() const;
    // False when the cashier keeps the sale in progress rather than leave it.
    QCoro::Task<bool> mayDropSaleInProgress();
    void withdrawOfflineQuestion();
    // The created sale whose answer never came under forced online mode; none otherwise.
    [[nodiscard]] std::shared_ptr<POSTransactionCreatedState> unsentSale() const;
    QCoro::Task<bool> isDelivered(QString localId);
    // A created sale the service has not taken is left: the cashier hears that the sync sends it.
    QCoro::Task<> noteLeavingUnsentSale();

    POSTransactionsController &m_sales;
    // While the going-offline question is open; destroying it withdraws the question.
    QPointer<QObject> m_offlineQuestion;
};
