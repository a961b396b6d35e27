#include "app_router.h"

#include <QCoroSignal>
#include <QJSEngine>

#include <map>

namespace {

QUrl page(const char *path)
{
    return QUrl(QStringLiteral("qrc:/Vendora/") + QLatin1String(path));
}

// Screens of areas still to come open the under-construction page until they exist.
const std::map<QString, QUrl> &routeTable()
{
    static const std::map<QString, QUrl> table = {
        {QStringLiteral("/"), page("RootHomePage.qml")},
        {QStringLiteral("/home"), page("home/HomeScreen.qml")},
        {QStringLiteral("/sideMenu"), AppRouter::underConstructionSource()},
        {QStringLiteral("/underConstruction"), AppRouter::underConstructionSource()},
        {QStringLiteral("/logout"), page("LogoutPage.qml")},
        {QStringLiteral("/about/info"), AppRouter::underConstructionSource()},
        {QStringLiteral("/settings"), AppRouter::underConstructionSource()},
        {QStringLiteral("/contactUs"), AppRouter::underConstructionSource()},
        {QStringLiteral("/microsoft"), page("identity/OAuthLoginScreen.qml")},
        {QStringLiteral("/apple"), page("identity/OAuthLoginScreen.qml")},
        {QStringLiteral("/pos"), AppRouter::underConstructionSource()},
        {QStringLiteral("/edit_quick_access"), page("home/EditQuickAccessScreen.qml")},
        {QStringLiteral("/totp"), AppRouter::underConstructionSource()},
    };
    return table;
}

} // namespace

const QStringList &AppRouter::routeNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const auto &[name, source] : routeTable())
            all << name;
        return all;
    }();
    return names;
}

QUrl AppRouter::sourceOf(const QString &routeName)
{
    const auto found = routeTable().find(routeName);
    return found == routeTable().end() ? underConstructionSource() : found->second;
}

QUrl AppRouter::underConstructionSource()
{
    return page("controls/UnderConstructionScreen.qml");
}

AppRouter &AppRouter::instance()
{
    static AppRouter router;
    return router;
}

AppRouter *AppRouter::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppRouter::pushNamed(const QString &routeName)
{
    emit navigationRequested(sourceOf(routeName), false);
}

void AppRouter::replaceNamed(const QString &routeName)
{
    emit navigationRequested(sourceOf(routeName), true);
}

QCoro::Task<> AppRouter::pushNamedAndWait(const QString &routeName)
{
    m_openedPage = nullptr;
    pushNamed(routeName);
    QObject *const page = m_openedPage.data();
    if (!page)
        co_return;
    // The navigator destroys the pages it made once they are popped. A wait on the page's own signal
    // would be dropped with the page, so the router passes it on.
    connect(page, &QObject::destroyed, this, [this, page] { emit pageClosed(page); });
    while (co_await qCoro(this, &AppRouter::pageClosed) != page) {
    }
}

void AppRouter::pageOpened(QObject *page)
{
    m_openedPage = page;
}
