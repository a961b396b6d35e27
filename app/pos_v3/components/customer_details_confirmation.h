#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The question before a stored phone, e-mail or address of a customer is deleted at the service:
// "proceed" runs the deletion while the pop-up stays open, and the pop-up closes once it is done.
class CustomerDetailsConfirmation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by confirmationPopup")
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    // Answers whether the deletion went through.
    using Action = std::function<QCoro::Task<bool>()>;

    // Shows the pop-up and completes when it is closed. A failed action keeps it open unless
    // `closesOnFailure`. The question lives with `owner`, and at least until its action ends.
    static QCoro::Task<> confirmationPopup(Action action, bool closesOnFailure, QObject *owner);

    [[nodiscard]] bool isBusy() const { return m_isBusy; }
    // Does nothing while the action runs, so a second tap sends nothing twice.
    Q_INVOKABLE void proceed();

signals:
    void isBusyChanged();
    // The action is over and the pop-up closes.
    void done();

private:
    CustomerDetailsConfirmation(Action action, bool closesOnFailure, QObject *owner);
    QCoro::Task<> run();
    void releaseWhenIdle();

    Action m_action;
    bool m_closesOnFailure = false;
    bool m_isBusy = false;
    bool m_isClosed = false;
};
