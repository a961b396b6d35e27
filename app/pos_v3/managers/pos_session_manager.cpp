#include "pos_session_manager.h"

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
    return userId.toLower() == m_userId.toLower();
}

QCoro::Task<bool> POSSessionManager::hasOpenShift()
{
    return withRepo<bool>([userId = m_userId](POSShiftRepository &repository) { return repository.hasOpenShift(userId); });
}
