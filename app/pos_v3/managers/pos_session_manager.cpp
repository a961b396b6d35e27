/*
 * Keeps one user's state for one organisation: a cached session, a lazily made record sender and a
 * lazily made sync controller, which all work on copies of one database controller. Sessions are
 * opened by coroutines that may outlast the manager, so they work from copies and a guarded
 * pointer. The sender reports a closed shift back here, which ends the matching session and
 * empties the cache. Stopping the sync drops the session and the sync controller but keeps the
 * sender.
 */
#include "pos_session_manager.h"

#include "pos_v3/controllers/pos_texts.h"

#include <QCryptographicHash>
#include <QPointer>

// The store is opened with the lower-cased member, not the argument, so "ACME" and "acme" lead to
// the same one. This relies on m_organizationCode being declared before m_databaseController.
POSSessionManager::POSSessionManager(const QString &organizationCode, QString userId, QObject *parent, QString folder)
    : QObject(parent),
      m_organizationCode(organizationCode.toLower()),
      m_userId(std::move(userId)),
      m_databaseController(m_organizationCode, std::move(folder))
{
}

bool POSSessionManager::isSameOrganization(const QString &organizationCode) const
{
    return organizationCode.toLower() == m_organizationCode;
}

bool POSSessionManager::isSameUser(const QString &userId) const
{
    // Unlike the organisation code, the user id is stored as given, so both sides are lowered
    // here.
    return userId.toLower() == m_userId.toLower();
}

QCoro::Task<bool> POSSessionManager::hasOpenShift()
{
    return withRepo<bool>([userId = m_userId](POSShiftRepository &repository) { return repository.hasOpenShift(userId); });
}

QCoro::Task<POSSessionResult> POSSessionManager::ensureSessionOpened()
{
    using Result = POSSessionResult;
    if (m_session)
        co_return Result::right(m_session);
    const QPointer<POSSessionManager> self(this);
    // Copied before the first co_await: by the time POSSession::create needs it, the manager may
    // be gone.
    const POSDatabaseController controller = m_databaseController;
    // Named first: GCC 12 destroys a capturing lambda of a co_await expression twice.
    auto openShift = withRepo<std::optional<POSOpenShift>>(
        [userId = m_userId](POSShiftRepository &repository) { return repository.getOpenShift(userId); });
    const auto shift = co_await std::move(openShift);
    if (!shift)
        co_return Result::left({POSSessionFailure::Reason::noOpenShift, POSTexts::text(QStringLiteral("no_open_session"))});
    auto created = co_await POSSession::create(*shift, controller);
    // Without a manager there is no cache to fill, so the caller gets the new session directly.
    if (created.isLeft() || !self)
        co_return created;
    // Checked again because an overlapping call may have cached its session during the awaits; the
    // one just created is then dropped.
    if (!m_session)
        m_session = created.value();
    co_return Result::right(m_session);
}

POSRecordSender &POSSessionManager::ensureSender(POSRecordSender::Services services)
{
    if (!m_sender) {
        services.previousEntriesFile = previousEntriesFile();
        // Looked up at each call, not captured once: ensureSync makes the sender before m_sync
        // exists, and stopSync clears m_sync while the sender lives on.
        const auto sync = [self = QPointer<POSSessionManager>(this)] { return self ? self->sync() : nullptr; };
        m_sender = new POSRecordSender(std::move(services), m_databaseController, m_userId, sync, this);
        connect(m_sender, &POSRecordSender::shiftClosed, this, &POSSessionManager::endShift);
    }
    return *m_sender;
}

QString POSSessionManager::previousEntriesFile() const
{
    // One file per user: an entry went again under the token of the cashier who took it.
    const QByteArray user = QCryptographicHash::hash(m_userId.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // The hash gives a file name of fixed length, 16 hex digits, whatever characters the user id
    // holds.
    return QStringLiteral("%1.unsent-entries-%2.json").arg(m_databaseController.databasePath(), QString::fromLatin1(user));
}

void POSSessionManager::endShift(const QString &shiftId)
{
    // The screens hold the session beyond the cache: they learn that nothing more goes into its shift.
    if (m_session && m_session->openShift().openShiftId == shiftId)
        m_session->endShift();
    closeSession();
}

POSSyncTransactionController &POSSessionManager::ensureSync(SyncServices services)
{
    // Must come before the moves below, which empty client, policy and delay. It changes nothing
    // when a sender already exists.
    ensureSender({.client = services.client, .policy = services.policy, .delay = services.delay});
    if (!m_sync)
        m_sync = new POSSyncTransactionController(std::move(services.client), services.onlineSource, m_databaseController,
                                                  services.syncInterval, std::move(services.policy), std::move(services.delay),
                                                  services.failedSyncInterval, this);
    return *m_sync;
}

void POSSessionManager::stopSync()
{
    closeSession();
    if (!m_sync)
        return;
    m_sync->dispose();
    // A caller may still be waiting on it; it goes once control is back in the event loop.
    m_sync->deleteLater();
    // Deletion is only scheduled, so the pointer would not clear itself yet. Cleared here, sync()
    // gives none at once and the next ensureSync makes a new controller.
    m_sync = nullptr;
}
