/*
 * Shows a confirmation pop-up and runs the given action when the user proceeds. The pop-up's
 * closing and the action's end can come in either order, so each records its state and then calls
 * releaseWhenIdle, which deletes the object once both are over.
 */
#include "pos_v3/components/customer_details_confirmation.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"

#include <QPointer>

CustomerDetailsConfirmation::CustomerDetailsConfirmation(Action action, bool closesOnFailure, QObject *owner)
    : QObject(owner), m_action(std::move(action)), m_closesOnFailure(closesOnFailure)
{
}

QCoro::Task<> CustomerDetailsConfirmation::confirmationPopup(Action action, bool closesOnFailure, QObject *owner)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const QPointer<CustomerDetailsConfirmation> question = new CustomerDetailsConfirmation(std::move(action), closesOnFailure, owner);
    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/CustomerDetailsConfirmationPopup.qml"));
    auto shown = dialogs->showDialog(source, {{QStringLiteral("question"), QVariant::fromValue(question.data())}});
    co_await std::move(shown);
    if (!question)
        co_return;
    // If the action is still running, the call below deletes nothing and the one at the end of run
    // does it.
    question->m_isClosed = true;
    question->releaseWhenIdle();
}

void CustomerDetailsConfirmation::proceed()
{
    if (m_isBusy)
        return;
    startDetached(run(), makeLogger(QStringLiteral("CustomerDetailsConfirmation")));
}

QCoro::Task<> CustomerDetailsConfirmation::run()
{
    const QPointer<CustomerDetailsConfirmation> self(this);
    // Set before the action starts, so that proceed turns away further calls from here on.
    m_isBusy = true;
    emit isBusyChanged();
    auto acting = m_action();
    const bool succeeded = co_await std::move(acting);
    if (!self)
        co_return;
    m_isBusy = false;
    emit isBusyChanged();
    if (succeeded || m_closesOnFailure)
        emit done();
    releaseWhenIdle();
}

void CustomerDetailsConfirmation::releaseWhenIdle()
{
    // Both callers may get past this test; repeated deleteLater calls still delete the object
    // once.
    if (m_isClosed && !m_isBusy)
        deleteLater();
}
