/*
 * Parses strictly and demands a web scheme and a host, so "example.com" without a scheme gives an
 * empty URL.
 */
#include "controls/web_address.h"

QUrl WebAddress::wellFormed(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty())
        return {};
    return url;
}
