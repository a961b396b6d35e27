#pragma once

#include "pos_v3/database/pos_database_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The point-of-sale side of one signed-in user of one organisation: that organisation's store,
// and later the session of the user's open shift.
class POSSessionManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root state makes the session manager of the signed-in user")

public:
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
    QString m_organizationCode;
    QString m_userId;
    POSDatabaseController m_databaseController;
};
