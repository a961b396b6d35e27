#pragma once

#include <QString>

class AppDialogService;

// Tells the user that the organisation's point-of-sale database could not be opened, and why.
namespace POSDatabaseOpenFailureDialog {

// Opens the dialog without waiting for it to be closed; the upgrade notice uses it with its own title.
void show(AppDialogService &dialogs, const QString &message, const QString &titleKey = QStringLiteral("error"));

} // namespace POSDatabaseOpenFailureDialog
