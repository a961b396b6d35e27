#include "unauthorized_handler.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "configuration/failure_class.h"
#include "configuration/policy_presenter.h"
#include "date_time_helper.h"
#include "secret_masking.h"

#include <stdexcept>

UnauthorizedHandler::UnauthorizedHandler(PolicyPresenter &presenter, LogOut logOut, Delay delay)
    : m_presenter(&presenter), m_logOut(std::move(logOut)), m_delay(std::move(delay))
{
}

void UnauthorizedHandler::handleFailure(std::exception_ptr failure, bool showPopup) const
{
    const ClassifiedFailure classified = classifyFailure(failure);
    // Its screen has gone with the presenter: there is nothing left to show it on.
    if (!m_presenter && classified.kind != FailureClass::Unauthorized) {
        m_logger.error(SecretMasking::mask(classified.text));
        return;
    }
    switch (classified.kind) {
    case FailureClass::Unauthorized:
        logout();
        return;
    case FailureClass::Connection:
    case FailureClass::Timeout:
        if (showPopup)
            showNoInternetConnectionPopup();
        return;
    case FailureClass::ProgrammingError:
        // The details are shown to the user as they are, but never with a secret in them.
        startDetached(m_presenter->showErrorDialog(AppLocalizations::text(QStringLiteral("need_technical_support")),
                                                   SecretMasking::mask(classified.text + QLatin1Char('\n') + classified.typeName)),
                      m_logger);
        return;
    case FailureClass::Other:
        m_logger.error(SecretMasking::mask(classified.text));
        return;
    }
}

void UnauthorizedHandler::logout() const
{
    startDetached(m_logOut(), m_logger);
    if (m_presenter)
        m_presenter->replaceAllRoutes(QStringLiteral("/logout"));
}

void UnauthorizedHandler::showNoInternetConnectionPopup() const
{
    if (m_presenter)
        m_presenter->showNoInternetPopup(false);
    else
        m_logger.error(QStringLiteral("No connection to the service"));
}

QCoro::Task<> UnauthorizedHandler::showAccountDeletedDialog(const QString &willDeleteAt) const
{
    const UnauthorizedHandler policy = *this;
    QString date = willDeleteAt;
    try {
        date = DateTimeHelper::formatDeletionDateUtc(willDeleteAt);
    } catch (const std::invalid_argument &) {
        // A stored date of another form is shown as it is: the user must still learn of the deletion.
        policy.m_logger.error(QStringLiteral("Deletion date of an unknown form: ") + willDeleteAt);
    }
    const QString hint = AppLocalizations::text(QStringLiteral("account_deletion_on_hint"), date);
    if (policy.m_presenter)
        co_await policy.m_presenter->showAccountDeletedDialog(hint, AppLocalizations::text(QStringLiteral("logged_out_msg")));
    policy.logout();
}
