#pragma once

#include "configuration/send_answer.h"
#include "configuration/unauthorized_handler.h"
#include "controls/app_rounded_loading_button_controller.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_payment_entry.h"
#include "pos_v3/models/pos_sync_transaction_controller.h"
#include "pos_v3/shifts/pos_close_shift_state.h"
#include "screen_services.h"
#include "state_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class POSSessionManager;
class POSShiftAmount;

// The shift-closing screen: per payment method what the till should hold and what was counted,
// the totals, and the closing itself once the shift's queued sales had their chance to be sent.
class POSCloseShiftController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StateModelBase *state READ state CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QList<QObject *> amounts READ amounts NOTIFY changed)
    Q_PROPERTY(QString currencyTitle READ currencyTitle NOTIFY changed)
    Q_PROPERTY(QString grandTotalText READ grandTotalText NOTIFY totalsChanged)
    Q_PROPERTY(QString expectedGrandTotalText READ expectedGrandTotalText NOTIFY changed)
    Q_PROPERTY(QString totalSoldItemsText READ totalSoldItemsText NOTIFY changed)
    // Which figures count sales the service has not received yet; empty when it has them all.
    Q_PROPERTY(QString unsentNote READ unsentNote NOTIFY unsentNoteChanged)
    Q_PROPERTY(AppRoundedLoadingButtonController *closeButton READ closeButton CONSTANT)

public:
    using State = StateModel<POSCloseShiftInitialState, POSCloseShiftInitializedState>;
    // Asks a yes-or-no question with its confirming and cancelling button texts; true when confirmed.
    // Once `scope` (when given) is destroyed the question is moot: it is withdrawn, answering false.
    using Confirm = std::function<QCoro::Task<bool>(QString question, QString confirmText, QString cancelText, const QObject *scope)>;
    // Shows the service's warning about the closed shift until the cashier acknowledges it.
    using Warning = std::function<QCoro::Task<>(QString text)>;

    // The screen makes it with the services of the run and the signed-in user's session manager.
    explicit POSCloseShiftController(QObject *parent = nullptr);
    // `onlineSource` is what the store's sync follows when this screen is the first to need it.
    POSCloseShiftController(ScreenServices services, POSSessionManager *sessionManager, QObject *onlineSource,
                            Confirm confirm, Warning onWarning, QObject *parent = nullptr);

    [[nodiscard]] StateModelBase *state() const { return m_state; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] QList<QObject *> amounts() const;
    [[nodiscard]] QString currencyTitle() const;
    [[nodiscard]] QString grandTotalText() const;
    [[nodiscard]] QString expectedGrandTotalText() const;
    [[nodiscard]] QString totalSoldItemsText() const;
    [[nodiscard]] const QString &unsentNote() const { return m_unsentNote; }
    [[nodiscard]] AppRoundedLoadingButtonController *closeButton() const { return m_closeButton; }
    // The initialized state's shift, when there is one.
    [[nodiscard]] const POSCloseShiftInitializedState *initialized() const;

    // An amount with two decimals and the shift's currency.
    Q_INVOKABLE QString amountText(double amount) const;
    // Expected minus counted, said as what it means: so much short, or so much over.
    Q_INVOKABLE QString differenceText(double difference) const;
    // Opens the detail page where the amount of one payment method is counted.
    Q_INVOKABLE void openAmounts(int index);

    // Reads the open shift and what its sales and payment entries put into the till.
    QCoro::Task<> initialize();
    Q_INVOKABLE void start();
    // The action of "close_shift": sends what is queued, counts again what the shift holds after that,
    // and closes it; true once the service and the store have closed the shift. After a close whose
    // answer was lost, a refusal asks the cashier whether this till closes the shift all the same.
    QCoro::Task<bool> closeShift();

signals:
    void changed();
    void totalsChanged();
    void unsentNoteChanged();
    // The shift is closed and acknowledged: the screen closes with true.
    void finished();

private:
    void setLoading(bool loading, const QString &message = {});
    // True when the shift's queued sales were sent or the cashier closes without them.
    QCoro::Task<bool> sendQueuedSales(POSDatabaseController store, QString shiftId);
    struct ShiftRecords
    {
        // Every stored sale and return, also those still queued: the money is in the till either way.
        QList<POSTransaction> transactions;
        QList<POSPaymentEntry> entries;
    };
    static QCoro::Task<ShiftRecords> readShiftRecords(POSDatabaseController store, QString shiftId);
    // The expected amounts and the shift's sales read again from the store, the counted amounts kept.
    QCoro::Task<bool> recount(POSDatabaseController store);
    // The close was refused: true once the cashier had this till close the shift all the same.
    QCoro::Task<bool> settleRefusal(QString shiftId, QString reason);
    // Shown once the close took: the summary, then the service's warning when it gave one.
    void finishClosed(const SendAnswer<POSCloseShiftOutputModel> &answer, const QString &summary);
    struct Unsent
    {
        qint64 count = 0;
        // Of those, the ones the service refused or failed on so far.
        qint64 failing = 0;
        // Payment entries on their way or whose answer never came.
        int entries = 0;
    };
    static QCoro::Task<Unsent> unsentCount(POSDatabaseController store, QString shiftId, int pendingEntries);
    [[nodiscard]] int pendingEntries(const QString &shiftId) const;
    [[nodiscard]] static QString entriesText(Unsent unsent);
    [[nodiscard]] static QString joined(const QString &first, const QString &second);
    QCoro::Task<> recountUnsent();
    void setUnsentNote(Unsent unsent);
    // `key`'s sentence with the count, after one naming the failing ones when there are.
    static QString unsentText(const char *one, const char *many, Unsent unsent);
    void showToast(const QString &text) const;

    ScreenServices m_services;
    UnauthorizedHandler m_policy;
    QPointer<POSSessionManager> m_sessionManager;
    Confirm m_confirm;
    Warning m_onWarning;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSCloseShiftScreen"));
    std::shared_ptr<const POSClient> m_client;
    State *m_state;
    QPointer<POSSyncTransactionController> m_sync;
    bool m_isLoading = false;
    QString m_message;
    QString m_error;
    QString m_unsentNote;
    AppRoundedLoadingButtonController *m_closeButton;
};
