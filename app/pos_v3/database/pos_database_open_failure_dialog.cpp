/*
 * Shows the failure dialog for callers that are not coroutines: show builds a coroutine that waits
 * on the dialog service and hands it to startDetached, so the caller goes on at once.
 */
#include "pos_database_open_failure_dialog.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"

#include <QUrl>

namespace {

// Both strings are taken by value because the coroutine can outlive the references given to show;
// dialogs stays a reference and must live until the wait ends.
QCoro::Task<> showAndForget(AppDialogService &dialogs, QString message, QString titleKey)
{
    const QVariantMap properties{{QStringLiteral("title"), AppLocalizations::text(titleKey)},
                                 {QStringLiteral("message"), message},
                                 {QStringLiteral("closeLabel"), AppLocalizations::text(QStringLiteral("close"))}};
    co_await dialogs.showDialog(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/database/POSDatabaseOpenFailureDialog.qml")),
                                properties);
}

} // namespace

void POSDatabaseOpenFailureDialog::show(AppDialogService &dialogs, const QString &message, const QString &titleKey)
{
    startDetached(showAndForget(dialogs, message, titleKey), makeLogger(QStringLiteral("POS Database Controller")));
}
