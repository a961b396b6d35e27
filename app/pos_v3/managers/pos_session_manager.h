#pragma once

#include "either.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/managers/pos_record_sender.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/pos_sync_transaction_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The point-of-sale side of one signed-in user of one organisation: that organisation's store, the
// session of the user's open shift, the one sender of the store's queued sales and the one owner of
// every record a screen sends.
class POSSessionManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root state makes the session manager of the signed-in user")

public:
    // What the sender of the queued sales works with.
    struct SyncServices
    {
        std::shared_ptr<const POSClient> client;
        // Any object with a bool property "isOnline" and its notify signal.
        QObject *onlineSource = nullptr;
        UnauthorizedHandler policy;
        Delay delay = realDelay();
        std::chrono::milliseconds syncInterval{10'000};
        std::chrono::milliseconds failedSyncInterval = POSSyncTransactionController::defaultFailedSyncInterval;
    };

    // The store's folder defaults to the application-support folder.
    POSSessionManager(const QString &organizationCode, QString userId, QObject *parent = nullptr, QString folder = {});

    // Both compare without regard to letter case.
    [[nodiscard]] bool isSameOrganization(const QString &organizationCode) const;
    [[nodiscard]] bool isSameUser(const QString &userId) const;

    [[nodiscard]] const QString &organizationCode() const { return m_organizationCode; }
    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] POSDatabaseController &databaseController() { return m_databaseController; }

    // Whether the user has an open shift in this organisation's store.
    QCoro::Task<bool> hasOpenShift();

    // The cached session, else one opened for the user's open shift and cached. Fails as noOpenShift
    // with the translated "no_open_session" without a shift, or with the session's own failure;
    // nothing is cached then. Two overlapping first calls share the session the first one cached.
    QCoro::Task<POSSessionResult> ensureSessionOpened();
    // Drops the cached session once the shift is closed.
    void closeSession() { m_session.reset(); }
    [[nodiscard]] const POSSessionPtr &session() const { return m_session; }

    // The store's one sender of queued sales, shift or no shift: made with the first caller's services
    // and shared by every later caller (timers, sales screen, close shift, home), so no sale goes twice.
    POSSyncTransactionController &ensureSync(SyncServices services);
    // The running sender; none before ensureSync and after stopSync.
    [[nodiscard]] POSSyncTransactionController *sync() const { return m_sync; }
    // What every screen sends through: made with the first caller's services (ensureSync makes it
    // too) and kept for as long as this manager; its user's unanswered payment entries are kept in
    // the store.
    POSRecordSender &ensureSender(POSRecordSender::Services services);
    // Where the previous version kept this user's unanswered payment entries, beside the store; the
    // sender moves them into the store once.
    [[nodiscard]] QString previousEntriesFile() const;
    // None before the first ensureSender or ensureSync.
    [[nodiscard]] POSRecordSender *sender() const { return m_sender; }
    // Signing out: nothing is sent until the sender is made again, and the sale in progress goes
    // with the session.
    void stopSync();

    // Runs an operation with a new shift repository of this organisation's store. What it needs is
    // copied first, so the manager may be replaced while the operation runs.
    template<typename T>
    QCoro::Task<T> withRepo(std::function<QCoro::Task<T>(POSShiftRepository &)> operation)
    {
        POSDatabaseController controller = m_databaseController;
        const std::unique_ptr<POSShiftRepository> repository = co_await controller.getPOSShiftRepository();
        co_return co_await operation(*repository);
    }

private:
    void endShift(const QString &shiftId);

    QString m_organizationCode;
    QString m_userId;
    POSDatabaseController m_databaseController;
    POSSessionPtr m_session;
    QPointer<POSSyncTransactionController> m_sync;
    POSRecordSender *m_sender = nullptr;
};
