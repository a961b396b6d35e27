/*
 * Stands in for the policy's presenter in tests by appending each request to a list, which the
 * test reads afterwards. The dialog methods finish without waiting for a user, so code that awaits
 * them goes straight on.
 */
#pragma once

#include "configuration/policy_presenter.h"

#include <QStringList>

// Records what the policy asked to show or open, instead of showing it.
class FakePolicyPresenter : public PolicyPresenter
{
public:
    struct ErrorDialog
    {
        QString title;
        QString details;
    };

    QStringList toasts;
    std::vector<bool> noInternetPopups; // one entry per pop-up: whether a tap outside closes it
    std::vector<ErrorDialog> errorDialogs;
    QStringList accountDeletedDialogs;
    QStringList routes;

    void showToast(const QString &text) override { toasts << text; }
    void showNoInternetPopup(bool closesOnTapOutside) override { noInternetPopups.push_back(closesOnTapOutside); }
    QCoro::Task<> showErrorDialog(const QString &title, const QString &details) override
    {
        errorDialogs.push_back({title, details});
        co_return;
    }
    QCoro::Task<> showAccountDeletedDialog(const QString &deletionHint, const QString &loggedOutMessage) override
    {
        // Both texts share one entry, joined as "hint|message".
        accountDeletedDialogs << deletionHint + QLatin1Char('|') + loggedOutMessage;
        co_return;
    }
    void replaceAllRoutes(const QString &routeName) override { routes << routeName; }

    // Routes are not looked at, so a policy that only replaced the routes still counts as having
    // shown nothing.
    [[nodiscard]] bool showedNothing() const
    {
        return toasts.isEmpty() && noInternetPopups.empty() && errorDialogs.empty() && accountDeletedDialogs.isEmpty();
    }
};
