#pragma once

#include "pos_v3/managers/pos_record_life.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class POSMasterDataLoadedState;
class POSTransactionsController;

// The sales controller's checkout: the amounts paid and their checks, then the sale recorded,
// submitted and printed through its life; what a sale does its own way in that life is said here.
class POSSaleCheckout : public QObject
{
    Q_OBJECT

public:
    explicit POSSaleCheckout(POSTransactionsController &sales);
    ~POSSaleCheckout() override;

    void startCheckout();
    void cancelCheckout();
    QCoro::Task<> createTransaction();
    QCoro::Task<bool> submitTransaction();
    QCoro::Task<> submitAndComplete();
    QCoro::Task<> printReceipt();
    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }

private:
    // An empty message refuses without a word: the controller went while the supervisor was asked.
    QCoro::Task<std::optional<QString>> validateDiscount(const POSMasterDataLoadedState &state);
    QCoro::Task<bool> validateTransaction(std::shared_ptr<POSMasterDataLoadedState> state);
    // The checks, then the sale stored locally and the created state; false when a check refused.
    QCoro::Task<bool> storeTransaction(std::shared_ptr<POSMasterDataLoadedState> loaded);
    POSTransaction buildTransaction(const POSMasterDataLoadedState &state, const QString &deviceId, double balanceBefore);
    void setSubmitting(bool submitting);

    POSRecordLife::Kind kind();
    QCoro::Task<bool> finish();

    POSTransactionsController &m_sales;
    POSRecordLife *m_life = nullptr;
    bool m_isSubmitting = false;
};
