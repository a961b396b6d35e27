/*
 * Shows the deletion flow's QML dialogs through the app's dialog service. The openers share one
 * helper that hands the controller to the view as a property and returns without waiting for an
 * answer, while the message dialog is a task its caller can await. With the service gone, the
 * calls do nothing.
 */
#include "delete_account/app_delete_account_dialogs.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "delete_account/delete_account_controller.h"

namespace {

QUrl view(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Vendora/delete_account/") + QLatin1String(name));
}

} // namespace

AppDeleteAccountDialogs::AppDeleteAccountDialogs(AppDialogService *dialogs) : m_dialogs(dialogs) {}

void AppDeleteAccountDialogs::openDeleteAccountDialog(DeleteAccountController &controller)
{
    open("DeleteAccountDialog.qml", controller, false);
}

void AppDeleteAccountDialogs::openCancelDeleteAccountDialog(DeleteAccountController &controller)
{
    open("CancelDeleteAccountDialog.qml", controller, false);
}

void AppDeleteAccountDialogs::openReasonSheet(DeleteAccountController &controller)
{
    open("SelectDeleteReasonDialog.qml", controller, true);
}

void AppDeleteAccountDialogs::open(const char *name, DeleteAccountController &controller, bool sheet)
{
    if (!m_dialogs)
        return;
    QVariantMap properties;
    // The view receives a pointer to the controller, not a copy, so the controller has to outlive
    // the view's use of it.
    properties.insert(QStringLiteral("controller"), QVariant::fromValue(&controller));
    // Nobody waits for these: the controller follows the flow through its own state.
    auto shown = sheet ? m_dialogs->showBottomSheetWithoutTitle(view(name), properties) : m_dialogs->showDialog(view(name), properties);
    // The task is a parameter instead of a capture: parameters move into the coroutine's frame,
    // while the temporary lambda's captures would be gone after the first suspension.
    startDetached([](QCoro::Task<QVariant> task) -> QCoro::Task<> { co_await std::move(task); }(std::move(shown)),
                  makeLogger(QStringLiteral("DeleteAccountDialogs")));
}

void AppDeleteAccountDialogs::closeDialog()
{
    if (m_dialogs)
        m_dialogs->closeTopmost();
}

QCoro::Task<> AppDeleteAccountDialogs::showMessageDialog(const QString &text)
{
    // Without a service the task completes at once, so an awaiting caller carries on as if the
    // message had been closed.
    if (!m_dialogs)
        co_return;
    QVariantMap properties;
    properties.insert(QStringLiteral("text"), text);
    co_await m_dialogs->showDialog(view("DeletionMessageDialog.qml"), properties, false);
}
