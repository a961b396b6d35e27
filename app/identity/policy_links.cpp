/*
 * Joins the site's address with a page path and opens the result through the current screen
 * services.
 */
#include "identity/policy_links.h"

#include "controls/url_helper.h"
#include "screen_services.h"

namespace {

// Does nothing without a presenter. The path must begin with a slash, since website() ends without
// one.
void open(const QString &path)
{
    const ScreenServices &services = ScreenServices::current();
    if (!services.presenter)
        return;
    UrlHelper(*services.presenter, services.openUrl ? UrlHelper::Opener(services.openUrl) : UrlHelper::defaultOpener())
        .openLink(PolicyLinks::website() + path);
}

} // namespace

QString PolicyLinks::website()
{
    return QStringLiteral("https://www.vendora.example");
}

void PolicyLinks::openPrivacyPolicy()
{
    open(QStringLiteral("/privacy_policy"));
}

void PolicyLinks::openTermsAndConditions()
{
    open(QStringLiteral("/terms_conditions"));
}
