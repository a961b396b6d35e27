/*
 * Turns each request of the policy into a call on the dialog service or the router. The dialog
 * service is tested before each use, so once it is destroyed a request shows nothing and an
 * awaited one completes at once. The router is a plain reference and must outlive the presenter.
 */
#include "app_policy_presenter.h"

#include "app_router.h"
#include "controls/app_dialog_service.h"

AppPolicyPresenter::AppPolicyPresenter(AppDialogService &dialogs, AppRouter &router) : m_dialogs(&dialogs), m_router(router) {}

void AppPolicyPresenter::showToast(const QString &text)
{
    if (m_dialogs)
        m_dialogs->showToast(text);
}

void AppPolicyPresenter::showNoInternetPopup(bool closesOnTapOutside)
{
    if (!m_dialogs)
        return;
    // The two popup methods have similar names: the one with "Connection" is for the popup that a
    // tap outside closes.
    if (closesOnTapOutside)
        m_dialogs->showNoInternetConnectionPopup();
    else
        m_dialogs->showNoInternetPopup();
}

QCoro::Task<> AppPolicyPresenter::showErrorDialog(const QString &title, const QString &details)
{
    if (!m_dialogs)
        co_return;
    // Named, not a temporary inside the co_await: GCC 12 would destroy it twice.
    const std::optional<QString> shownDetails = details.isEmpty() ? std::nullopt : std::optional<QString>(details);
    auto showing = m_dialogs->showErrorDialog(title, shownDetails);
    co_await std::move(showing);
}

QCoro::Task<> AppPolicyPresenter::showLastingNotice(const QString &text)
{
    if (!m_dialogs)
        co_return;
    auto showing = m_dialogs->showLastingNotice(text);
    co_await std::move(showing);
}

QCoro::Task<> AppPolicyPresenter::showAccountDeletedDialog(const QString &deletionHint, const QString &loggedOutMessage)
{
    // Both texts are copied into the map before the first co_await, so the caller's strings need
    // not live until the dialog closes.
    QVariantMap texts;
    texts.insert(QStringLiteral("deletionHint"), deletionHint);
    texts.insert(QStringLiteral("loggedOutMessage"), loggedOutMessage);
    if (m_dialogs)
        co_await m_dialogs->showDialog(QUrl(QStringLiteral("qrc:/Vendora/configuration/AccountDeletedDialog.qml")), texts, false);
}

void AppPolicyPresenter::replaceAllRoutes(const QString &routeName)
{
    m_router.replaceAllNamed(routeName);
}
