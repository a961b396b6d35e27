/*
 * Declares the implementation of the deletion flow's dialog interface that forwards to a dialog
 * service it does not own.
 */
#pragma once

#include "delete_account/delete_account_dialogs.h"

#include <QPointer>

class AppDialogService;

// The account-deletion dialogs over the app's dialog service.
class AppDeleteAccountDialogs : public DeleteAccountDialogs
{
public:
    explicit AppDeleteAccountDialogs(AppDialogService *dialogs);

    void openDeleteAccountDialog(DeleteAccountController &controller) override;
    void openCancelDeleteAccountDialog(DeleteAccountController &controller) override;
    void openReasonSheet(DeleteAccountController &controller) override;
    void closeDialog() override;
    QCoro::Task<> showMessageDialog(const QString &text) override;

private:
    // `sheet` chooses between a bottom sheet and a plain dialog.
    void open(const char *view, DeleteAccountController &controller, bool sheet);

    // Becomes null when the service is destroyed, hence the check before each use.
    QPointer<AppDialogService> m_dialogs;
};
