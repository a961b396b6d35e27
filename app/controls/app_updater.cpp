/*
 * Builds the store page address once, on first use, and hands it to the desktop services, which
 * open it with the system's handler for web addresses.
 */
#include "controls/app_updater.h"

#include <QDesktopServices>
#include <QUrlQuery>

QUrl AppUpdater::playStoreUrl()
{
    static const QUrl url = [] {
        QUrl address(QStringLiteral("https://play.google.com/store/apps/details"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("id"), QStringLiteral("com.corvane.Vendora"));
        address.setQuery(query);
        return address;
    }();
    return url;
}

void AppUpdater::openPlayStore()
{
    QDesktopServices::openUrl(playStoreUrl());
}
