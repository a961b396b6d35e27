#include "url_helper.h"

#include "app_localizations.h"
#include "configuration/policy_presenter.h"

#include <QDesktopServices>

UrlHelper::UrlHelper(PolicyPresenter &presenter, Opener opener) : m_presenter(presenter), m_opener(std::move(opener)) {}

void UrlHelper::openLink(const QString &text) const
{
    const QString address = text.startsWith(QLatin1String("http")) ? text : QStringLiteral("https://") + text;
    if (!m_opener(QUrl(address)))
        m_presenter.showToast(AppLocalizations::text(QStringLiteral("could_not_open_url")));
}

UrlHelper::Opener UrlHelper::defaultOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}
