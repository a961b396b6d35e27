#pragma once

#include "pos_v3/database/pos_database_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The point-of-sale side of one signed-in user of one organisation: that organisation's store,
// and later the session of the user's open shift.
class POSSessionManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root state makes the session manager of the signed-in user")

public:
    POSSessionManager(const QString &organizationCode, QString userId, QObject *parent = nullptr);

    // Both compare without regard to letter case.
    [[nodiscard]] bool isSameOrganization(const QString &organizationCode) const;
    [[nodiscard]] bool isSameUser(const QString &userId) const;

    [[nodiscard]] const QString &organizationCode() const { return m_organizationCode; }
    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] POSDatabaseController &databaseController() { return m_databaseController; }

private:
    QString m_organizationCode;
    QString m_userId;
    POSDatabaseController m_databaseController;
};
