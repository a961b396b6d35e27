#pragma once

#include "configuration/policy_presenter.h"

#include <QPointer>

class AppDialogService;
class AppRouter;

// The policy's dialogs through the control kit's dialog service, its routes through the root navigator.
class AppPolicyPresenter : public PolicyPresenter
{
public:
    AppPolicyPresenter(AppDialogService &dialogs, AppRouter &router);

    void showToast(const QString &text) override;
    void showNoInternetPopup(bool closesOnTapOutside) override;
    QCoro::Task<> showErrorDialog(const QString &title, const QString &details) override;
    QCoro::Task<> showLastingNotice(const QString &text) override;
    QCoro::Task<> showAccountDeletedDialog(const QString &deletionHint, const QString &loggedOutMessage) override;
    void replaceAllRoutes(const QString &routeName) override;

private:
    // A call of a closed window's screen may still report after its dialog service has gone: what it
    // would show then is dropped.
    QPointer<AppDialogService> m_dialogs;
    AppRouter &m_router;
};
