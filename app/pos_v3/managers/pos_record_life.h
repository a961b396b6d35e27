#pragma once

#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_screen_services.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/helpers/receipt_cart.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_transaction.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class POSPrinterController;

// The life of a sale or return the till records, for the sales and the return screens alike: it is
// built and stored, sent by Submit, reopened with the service's reason when refused, shown
// submitted once taken, and printed and reprinted. The record sender owns each send and writes its
// answer; this says on the screen what the answer means. What a sale and a return do differently,
// each screen says once, in its Kind.
class POSRecordLife : public QObject
{
    Q_OBJECT

public:
    static inline const QString reprintFeature = QStringLiteral("Wndyjek_Gpdalksu_Gyzavovy");

    // What a receipt prints besides the record.
    struct Receipt
    {
        ReceiptCart cart;
        POSCustomerPtr customer;
        QString format;
    };

    // What a screen does its own way; its states carry the record (POSRecorded) from creation on.
    struct Kind
    {
        // The keys of what names the record ("this_sale") and of what the screen says of its record's
        // answers, and what its log says of a failed store.
        QString recordName;
        QString refusedKey;
        QString answerLostKey;
        QString notStoredLog;
        // The created record on screen, submitted or not; none before it is created.
        std::function<std::shared_ptr<POSTransactionsInitialState>()> created;
        std::function<std::shared_ptr<POSTransactionsInitialState>()> submitted;
        // Sends the created record (the screen's own checks first, then send()); true once the
        // service took it or it was queued.
        std::function<QCoro::Task<bool>()> submit;
        // Shows the taken record submitted; false when no receipt follows.
        std::function<QCoro::Task<bool>()> finish;
        // The service refused the record: the screen goes back to where the cashier corrects it.
        std::function<void(const std::shared_ptr<POSTransactionsInitialState> &created)> reopen;
        // What the screen keeps saying about the last send until the cashier acts.
        std::function<void(const QString &notice)> setSendNotice;
        std::function<Receipt(const POSTransactionsInitialState &submitted)> receipt;
        // A reprint without the supervisor's code.
        std::function<void()> refuseReprint;
    };

    POSRecordLife(Kind kind, const POSScreenServices &services, LoggerWithTag logger, QObject *parent = nullptr);
    ~POSRecordLife() override;

    // A stored record and the claim that keeps the sync off it while its screen sends it.
    struct Stored
    {
        POSTransaction record;
        POSRecordClaim claim;
    };
    using Build = std::function<POSTransaction(const QString &deviceId)>;
    // Whether the screen still shows what the record is stored from.
    using StillCurrent = std::function<bool()>;
    // Builds the record with the till's device id and stores it with what it does to the stock, the
    // state busy meanwhile; none when it was not stored, or the screen went or moved on. A record its
    // shift kept out is said to the cashier by name.
    QCoro::Task<std::optional<Stored>> store(std::shared_ptr<POSTransactionsInitialState> busy, Build build, StillCurrent isCurrent);
    // Sends the created record as `request` (with `timed`, as the sender's) and says what the answer
    // means: true once the service took it, or once the sync sends it (an answer lost off forced
    // online mode). A refusal reopens the record with its reason; a lost answer stays said.
    QCoro::Task<bool> send(std::shared_ptr<POSTransactionsInitialState> created, ValidateTransactionInputModel request, bool timed);
    // Submits the created record unless the service took it already, then finishes and prints it.
    QCoro::Task<> complete();
    // The submitted record's receipt; a reprint asks the supervisor's code first.
    QCoro::Task<> print();

    [[nodiscard]] static POSRecorded &recordOf(POSTransactionsInitialState &state);

private:
    [[nodiscard]] bool isOnline() const;

    Kind m_kind;
    POSScreenServices m_services;
    LoggerWithTag m_logger;
    std::shared_ptr<POSPrinterController> m_printer;
    // The local id of the last record the service took (or the sync queued).
    std::optional<QString> m_takenId;
};
