#include "pos_database_open_failure_dialog.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"

#include <QUrl>

namespace {

QCoro::Task<> showAndForget(AppDialogService &dialogs, QString message)
{
    const QVariantMap properties{{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("error"))},
                                 {QStringLiteral("message"), message},
                                 {QStringLiteral("closeLabel"), AppLocalizations::text(QStringLiteral("close"))}};
    co_await dialogs.showDialog(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/database/POSDatabaseOpenFailureDialog.qml")),
                                properties);
}

} // namespace

void POSDatabaseOpenFailureDialog::show(AppDialogService &dialogs, const QString &message)
{
    startDetached(showAndForget(dialogs, message), makeLogger(QStringLiteral("POS Database Controller")));
}
