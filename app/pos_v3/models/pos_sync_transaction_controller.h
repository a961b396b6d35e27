#pragma once

#include "configuration/time_limit.h"
#include "configuration/unauthorized_handler.h"
#include "logger_with_tag.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_record_claim.h"

#include <QCoroTask>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

// Sends the sales queued at the till to the service in the background and counts what is still queued.
class POSSyncTransactionController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen's controller makes the sync")
    Q_PROPERTY(int unsyncedCount READ unsyncedCount NOTIFY unsyncedCountChanged)

public:
    static constexpr std::chrono::milliseconds defaultFailedSyncInterval{60'000};

    // `onlineSource` is any object with a bool property "isOnline" and its notify signal (the app's
    // AppOfflineController); it is followed at once. Timers wait on `delay`, so tests can drive them.
    POSSyncTransactionController(std::shared_ptr<const POSClient> client, QObject *onlineSource,
                                 POSDatabaseController databaseController, std::chrono::milliseconds syncInterval,
                                 UnauthorizedHandler policy, Delay delay = realDelay(),
                                 std::chrono::milliseconds failedSyncInterval = defaultFailedSyncInterval,
                                 QObject *parent = nullptr);
    ~POSSyncTransactionController() override;

    [[nodiscard]] int unsyncedCount() const { return m_unsyncedCount; }
    [[nodiscard]] bool isSyncTimerRunning() const { return m_syncTimer.running; }
    [[nodiscard]] bool isFailedSyncTimerRunning() const { return m_failedSyncTimer.running; }

    // Recount and start the missing timers when sales are queued, whatever the online flag says.
    QCoro::Task<> resume();
    // Recount and stop both timers; completes once a tick already sending has marked its sales.
    QCoro::Task<> pause();
    // Stop, then start anew, so a tick runs at once when sales are queued.
    QCoro::Task<> refresh();
    // Nothing runs afterwards.
    void dispose();

    // Completes when no tick is running or waiting to run.
    QCoro::Task<> whenIdle();

    // Sends the queued sales at once, batch after batch until each queued sale had its turn, whatever the
    // timers and the online flag say. A running tick is waited for first, so no sale goes twice. Sales
    // left queued are then retried by the timers while the till is online.
    QCoro::Task<> sendQueuedNow();

signals:
    void unsyncedCountChanged();
    void ticksIdle();
    void operationDone();

private slots:
    void onOnlineChanged();

private:
    struct Timer
    {
        bool running = false;
        // A stopped timer's waiting loop sees a newer generation and ends.
        quint64 generation = 0;
        bool tickPending = false;
        // The retry of refused sales keeps its own clock while a pause or going offline holds its
        // ticks back, so that sales sent in between never put the retry off: its waiting loop goes
        // on, and a tick that came due meanwhile is taken once the timer runs again.
        bool counting = false;
        bool dueWhileHeld = false;
    };

    // pause, resume, refresh and online changes run one after the other, in call order.
    QCoro::Task<> serialised(std::function<QCoro::Task<>()> operation);
    QCoro::Task<> updateSyncStatus(bool online);
    QCoro::Task<qint64> updateUnsyncedCount();
    QCoro::Task<> recount();
    void toggleBackgroundSync(bool on);
    void startTimer(Timer &timer, bool syncFailed);
    static void stopTimer(Timer &timer);
    static void holdTimer(Timer &timer);
    QCoro::Task<> runTimer(bool syncFailed, quint64 generation);
    void requestTick(bool syncFailed);
    QCoro::Task<> drainTicks();
    QCoro::Task<> whenTicksIdle();
    // The local ids of the batch it read; none after a failure.
    QCoro::Task<QStringList> tick(bool syncFailed);
    QCoro::Task<QStringList> syncBatch(bool syncFailed);
    struct Sent
    {
        bool taken = false;
        bool markedFailed = false;
    };
    // Sends the sales and writes the answer, whether the sync is still there or not.
    static QCoro::Task<Sent> send(std::shared_ptr<const POSClient> client, LoggerWithTag logger, POSTransactionRepository &repository,
                                  QList<POSTransaction> sales, QDateTime syncTime);
    void retryFailedLater();
    Timer &timer(bool syncFailed) { return syncFailed ? m_failedSyncTimer : m_syncTimer; }
    [[nodiscard]] bool readOnline() const;

    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSSyncController"));
    std::shared_ptr<const POSClient> m_client;
    QPointer<QObject> m_onlineSource;
    POSDatabaseController m_databaseController;
    std::chrono::milliseconds m_syncInterval;
    std::chrono::milliseconds m_failedSyncInterval;
    UnauthorizedHandler m_policy;
    Delay m_delay;
    int m_unsyncedCount = 0;
    Timer m_syncTimer;
    Timer m_failedSyncTimer;
    bool m_tickRunning = false;
    bool m_disposed = false;
    quint64 m_nextTicket = 0;
    quint64 m_servingTicket = 0;
    // The store's claims: a claimed record is left alone, a tick that reads the store while a record
    // is stored and not claimed yet sends nothing, and an answer written elsewhere is counted at once.
    std::shared_ptr<POSRecordClaims> m_claims;
    QMetaObject::Connection m_onlineSubscription;
};
