#include "pos_session_manager.h"

POSSessionManager::POSSessionManager(const QString &organizationCode, QString userId, QObject *parent)
    : QObject(parent),
      m_organizationCode(organizationCode.toLower()),
      m_userId(std::move(userId)),
      m_databaseController(m_organizationCode)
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
