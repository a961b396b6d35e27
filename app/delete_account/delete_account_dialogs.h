#pragma once

#include <QCoroTask>
#include <QString>

class DeleteAccountController;

// The dialogs and the sheet of the account-deletion flow; the app opens them over the dialog
// service, tests record them.
class DeleteAccountDialogs
{
public:
    virtual ~DeleteAccountDialogs() = default;

    virtual void openDeleteAccountDialog(DeleteAccountController &controller) = 0;
    virtual void openCancelDeleteAccountDialog(DeleteAccountController &controller) = 0;
    // The sheet of reasons for the controller's current state.
    virtual void openReasonSheet(DeleteAccountController &controller) = 0;
    // Closes the dialog or sheet an operation was started from.
    virtual void closeDialog() = 0;
    // Completes when the message's "ok" has closed it.
    virtual QCoro::Task<> showMessageDialog(const QString &text) = 0;
};
