/*
 * Turns a provider into its stored text and back; reading compares with the text that writing
 * gives, so both directions share one spelling.
 */
#include "oauth_provider.h"

#include <array>

namespace {
// A provider missing from this list could be written but not read back.
constexpr std::array kProviders{OAuthProvider::Microsoft, OAuthProvider::Apple};
}

QString oauthProviderText(OAuthProvider provider)
{
    switch (provider) {
    case OAuthProvider::Microsoft:
        return QStringLiteral("OAuthProvider.Microsoft");
    case OAuthProvider::Apple:
        return QStringLiteral("OAuthProvider.Apple");
    }
    Q_UNREACHABLE();
}

std::optional<OAuthProvider> oauthProviderFromText(const QString &text)
{
    for (const OAuthProvider provider : kProviders) {
        if (oauthProviderText(provider) == text)
            return provider;
    }
    return std::nullopt;
}
