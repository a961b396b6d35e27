#pragma once

#include "configuration/unauthorized_handler.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/managers/pos_record_sender.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/managers/pos_unrecorded_notice.h"
#include "pos_v3/payment_entry/pos_payment_entry_loader.h"
#include "pos_v3/payment_entry/pos_payment_entry_recording.h"
#include "pos_v3/payment_entry/pos_payment_entry_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppModel;
class PolicyPresenter;

// The payment entry screen's state and rules: master data, the customer's unpaid invoices, the
// allocation of the amount over the selected ones, the submission, its local record and its receipt.
class POSPaymentEntryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(POSPaymentEntryState *state READ stateObject NOTIFY stateChanged)
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString profileId READ profileId NOTIFY profileIdChanged)
    // Said until the cashier sends again, starts a new entry or leaves: the last send's answer was
    // lost, or the entry as it stood was refused (a refusal also goes once the allocation changes).
    Q_PROPERTY(QString sendNotice READ sendNotice NOTIFY sendNoticeChanged)
    // While the answer to the entry that went is unknown, the entry stays as it went: Submit sends
    // it again so, and the screen shows what the service may hold.
    Q_PROPERTY(bool entryLocked READ isEntryLocked NOTIFY entryLockedChanged)
    // What the screen says under the entry: the send notice, why the entry cannot be changed while
    // it is locked, and what the till knows of entries it may never send.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // Receipts of the cashier's entries that the service took when no screen waited for the answer
    // (after a restart, or once their screen had closed): offered here until printed. Empty while none waits.
    Q_PROPERTY(QString waitingReceiptsText READ waitingReceiptsText NOTIFY waitingReceiptsChanged)
    Q_PROPERTY(bool printingWaitingReceipt READ isPrintingWaitingReceipt NOTIFY waitingReceiptsChanged)

public:
    // Everything a controller talks to; the screen's default comes from the running app.
    struct Dependencies
    {
        AppModel *appModel = nullptr;
        POSSessionPtr session;
        UnauthorizedHandler errorPolicy;
        PolicyPresenter *presenter = nullptr;
        std::shared_ptr<POSPrinterController> printer;
        // What sends the entry and writes the service's answer; it outlives the screen.
        QPointer<POSRecordSender> sender;
        // Asks whether to close a shift that may be closed when an entry could not go into it.
        POSUnrecordedNotice::Confirm confirm{};
    };

    static constexpr int unpaidInvoicesPageSize = 9999;
    static inline const QString invoicesListingName = QStringLiteral("sales-invoices");

    explicit POSPaymentEntryController(QObject *parent = nullptr);
    POSPaymentEntryController(Dependencies dependencies, QObject *parent = nullptr);

    [[nodiscard]] const POSPaymentEntryStatePtr &state() const { return m_state; }
    [[nodiscard]] POSPaymentEntryState *stateObject() const { return m_state.get(); }
    // "initial", "masterDataLoaded", "invoicesLoaded" or "submitted".
    [[nodiscard]] QString stateName() const;
    [[nodiscard]] const QString &profileId() const { return m_profileId; }
    [[nodiscard]] const QString &sendNotice() const { return m_sendNotice; }
    [[nodiscard]] bool isEntryLocked() const;
    [[nodiscard]] QString notice() const;
    [[nodiscard]] const QList<POSWaitingReceipt> &waitingReceipts() const;
    [[nodiscard]] QString waitingReceiptsText() const;
    [[nodiscard]] bool isPrintingWaitingReceipt() const;

    QCoro::Task<> getMasterData();
    QCoro::Task<> getUnpaidInvoices();
    Q_INVOKABLE void allocateInvoices();
    void disableDepositMode();
    QCoro::Task<> clearCustomer();
    QCoro::Task<> clearSelections();
    QCoro::Task<> submitPaymentEntry();
    QCoro::Task<> printReceipt();
    QCoro::Task<> loadWaitingReceipts();
    // Prints the oldest waiting receipt; once printed it is offered no more.
    QCoro::Task<> printWaitingReceipt();

    // The person selector's answer: the chosen row, or the same one again when it was dismissed.
    void selectCustomer(const ListingItemOutputModel &customer);

    // The views' entry points; each starts its operation without waiting.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openCloseShift();
    Q_INVOKABLE void loadUnpaidInvoices();
    Q_INVOKABLE void clearCustomerNow();
    Q_INVOKABLE void newEntry();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void print();
    Q_INVOKABLE void printWaiting();
    // Receive or Pay: a change turns a deposit off and reloads the invoices for the new mode.
    Q_INVOKABLE void setReceive(bool receive);
    // A deposit sends no invoices, so the selection goes whichever way the toggle moves.
    Q_INVOKABLE void setDeposit(bool deposit);
    Q_INVOKABLE void setAmount(double amount);
    // Opens the listing picker of customers; offline, the no-internet pop-up.
    Q_INVOKABLE void selectPerson(bool isOnline);
    // The chosen customer's document under their name.
    Q_INVOKABLE void openCustomerDocument() const;
    // A touch on the locked entry: says why it cannot be changed.
    Q_INVOKABLE void explainLock() const;

    // Spreads `amount` over the selection in its order; every other invoice gets 0.
    static void allocate(double amount, const QList<POSUnpaidInvoicePtr> &invoices, const QList<POSUnpaidInvoicePtr> &selection);

signals:
    void stateChanged();
    void profileIdChanged();
    void sendNoticeChanged();
    void entryLockedChanged();
    void noticeChanged();
    void waitingReceiptsChanged();
    // The session's shift was closed: the screen goes.
    void shiftEnded();

private:
    friend class POSPaymentEntryLoader;
    friend class POSPaymentEntryRecording;

    template<typename S>
    [[nodiscard]] std::shared_ptr<S> stateAs() const
    {
        return std::dynamic_pointer_cast<S>(m_state);
    }
    void setState(POSPaymentEntryStatePtr state);
    void toast(const QString &text) const;
    void setSendNotice(const QString &notice);
    // The entry that went and whose answer the screen still waits for; empty releases it.
    void setClaimedEntry(const QString &localId);
    void start(QCoro::Task<> task) const;

    Dependencies m_deps;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSPaymentEntryScreen"));
    POSPaymentEntryStatePtr m_state = std::make_shared<POSPaymentEntryInitialState>();
    QString m_profileId;
    QString m_sendNotice;
    // The notice is a refusal of the entry as it stood, not a lost answer.
    bool m_refusalSaid = false;
    // While this screen shows an entry that went, only its Submit sends it again.
    POSRecordClaim m_entryClaim;
    QString m_claimedEntry;
    POSPaymentEntryLoader *m_loader = nullptr;
    POSPaymentEntryRecording *m_recording = nullptr;
};
