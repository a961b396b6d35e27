/*
 * Resolves route names to page addresses and asks the navigator, through signals, to show or close
 * pages. A page opened for a result gets an id and an entry in `m_opened`: `open` emits the
 * request, `pageOpened` ties the page to the id, and the page's destruction ends the wait, after
 * which `open` returns what `closePage` stored. Pages that cannot close yet wait in
 * `m_waitingToClose` until they reach the top. The navigator must be set before anything that
 * looks at the open pages can have an effect.
 */
#include "app_router.h"

#include "configuration/detached_task.h"
#include "controls/app_bar_back_action.h"
#include "logger_with_tag.h"

#include <QCoroFuture>
#include <QJSEngine>

#include <algorithm>

#include <map>

namespace {

// `path` is relative to the module root: "home/HomeScreen.qml" gives
// qrc:/Vendora/home/HomeScreen.qml.
QUrl page(const char *path)
{
    return QUrl(QStringLiteral("qrc:/Vendora/") + QLatin1String(path));
}

// Every route has its page; a name outside the table opens the under-construction page.
const std::map<QString, QUrl> &routeTable()
{
    static const std::map<QString, QUrl> table = {
        {QStringLiteral("/"), page("RootHomePage.qml")},
        {QStringLiteral("/home"), page("home/HomeScreen.qml")},
        {QStringLiteral("/sideMenu"), page("menu/SideMenuDrawer.qml")},
        {QStringLiteral("/underConstruction"), AppRouter::underConstructionSource()},
        {QStringLiteral("/logout"), page("LogoutPage.qml")},
        {QStringLiteral("/about/info"), page("menu/InfoScreen.qml")},
        {QStringLiteral("/settings"), page("settings/LanguageScreen.qml")},
        {QStringLiteral("/contactUs"), page("contact_us/ContactUsScreen.qml")},
        {QStringLiteral("/microsoft"), page("identity/OAuthLoginScreen.qml")},
        {QStringLiteral("/apple"), page("identity/OAuthLoginScreen.qml")},
        {QStringLiteral("/pos"), page("pos_v3/controllers/POSHomeScreen.qml")},
        {QStringLiteral("/pos/sales"), page("pos_v3/transactions/POSTransactionsScreen.qml")},
        {QStringLiteral("/pos/returns"), page("pos_v3/transactions/POSReturnsScreen.qml")},
        {QStringLiteral("/pos/payment_entry"), page("pos_v3/payment_entry/POSPaymentEntryScreen.qml")},
        {QStringLiteral("/pos/open_shift"), page("pos_v3/shifts/POSOpenShiftScreen.qml")},
        {QStringLiteral("/pos/close_shift"), page("pos_v3/shifts/POSCloseShiftScreen.qml")},
        {QStringLiteral("/edit_quick_access"), page("home/EditQuickAccessScreen.qml")},
        {QStringLiteral("/totp"), page("totp/TOTPListScreen.qml")},
        {QStringLiteral("/pos/search-invoices"), page("pos_v3/invoices/POSInvoiceListScreen.qml")},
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
    // The match is exact, case and leading slash included: "/Home" or "home" opens the
    // under-construction page.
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
    // The router is a static object, not a heap one, so the QML engine must never try to delete
    // it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppRouter::pushNamed(const QString &routeName)
{
    emit navigationRequested(sourceOf(routeName), false, routeName);
}

void AppRouter::replaceAllNamed(const QString &routeName)
{
    emit navigationRequested(sourceOf(routeName), true, routeName);
}

QCoro::Task<QVariant> AppRouter::normalNavigate(QUrl source, QVariantMap properties)
{
    co_return co_await open(std::move(source), std::move(properties), true, QString());
}

QCoro::Task<QVariant> AppRouter::instantNavigate(QUrl source, QVariantMap properties, QString routeName)
{
    co_return co_await open(std::move(source), std::move(properties), false, std::move(routeName));
}

QCoro::Task<QVariant> AppRouter::open(QUrl source, QVariantMap properties, bool animated, QString routeName)
{
    const int pageId = m_nextPageId++;
    const auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    // The entry must exist before the signal goes out, because `pageOpened` looks the id up. It
    // has to be called while the signal is being emitted: the check right after takes a missing
    // page as a failed opening.
    m_opened.insert(pageId, {closed, nullptr, std::move(routeName), QVariant()});
    emit pageRequested(pageId, source, properties, animated);
    // Without a navigator, or when the page could not be made, nothing was opened.
    if (!m_opened.value(pageId).page) {
        m_opened.remove(pageId);
        co_return QVariant();
    }
    co_await closed->future();
    // Taking the entry also removes it. A page left without `closePage` still has the empty
    // QVariant it was entered with.
    co_return m_opened.take(pageId).result;
}

void AppRouter::pageOpened(int pageId, QQuickItem *page)
{
    // An unknown id or a null page is ignored; for a null page the entry keeps no page, and `open`
    // then gives up at once.
    const auto opened = m_opened.find(pageId);
    if (opened == m_opened.end() || !page)
        return;
    opened->page = page;
    if (!opened->routeName.isEmpty())
        page->setObjectName(opened->routeName);
    // The navigator destroys a page it made once the page has left the stack.
    connect(page, &QObject::destroyed, this, [this, pageId] {
        // Looked up by id, since the entry's QPointer is already null when `destroyed` is emitted.
        const auto ended = m_opened.find(pageId);
        if (ended != m_opened.end())
            ended->closed->finish();
    });
}

void AppRouter::setNavigator(QQuickItem *navigator)
{
    if (m_navigator)
        disconnect(m_navigator, nullptr, this, nullptr);
    m_navigator = navigator;
    // The waiting pages belonged to the previous navigator and would never come to the top of the
    // new one.
    m_waitingToClose.clear();
    if (!navigator)
        return;
    // The navigator's type is private to Qt: its signals are reached by name. Queued, as the navigator
    // is still in the middle of its own change when it tells of it.
    connect(navigator, SIGNAL(currentItemChanged()), this, SLOT(closeWaitingPageOnTop()), Qt::QueuedConnection);
    connect(navigator, SIGNAL(busyChanged()), this, SLOT(closeWaitingPageOnTop()), Qt::QueuedConnection);
}

// Listed from bottom to top: with a depth of 3 the indexes are 0, 1 and 2, and `last()` is the
// visible page. An entry is null when the navigator gives no page for its index.
QList<QQuickItem *> AppRouter::navigatorPages() const
{
    QList<QQuickItem *> pages;
    if (!m_navigator)
        return pages;
    const int depth = m_navigator->property("depth").toInt();
    for (int index = 0; index < depth; ++index) {
        QQuickItem *page = nullptr;
        QMetaObject::invokeMethod(m_navigator, "get", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, index));
        pages << page;
    }
    return pages;
}

QQuickItem *AppRouter::topPage() const
{
    return m_navigator ? m_navigator->property("currentItem").value<QQuickItem *>() : nullptr;
}

void AppRouter::closePage(QQuickItem *page, const QVariant &result)
{
    const QList<QQuickItem *> pages = navigatorPages();
    if (!page || !pages.contains(page))
        return;
    // Stored before any closing starts, so the result is there when the page's destruction wakes
    // `open`. A page opened by route name has no entry here, and its result is dropped.
    for (OpenedPage &opened : m_opened) {
        if (opened.page && opened.page == page)
            opened.result = result;
    }
    // With A, B and C open, closing B only queues it; once C is gone, `closeWaitingPageOnTop`
    // finds B on top and closes it.
    if (pages.last() == page)
        goBack();
    else if (!m_waitingToClose.contains(page))
        m_waitingToClose << page;
}

void AppRouter::closeWaitingPageOnTop()
{
    // Pages destroyed while waiting have become null pointers and are dropped first.
    m_waitingToClose.removeAll(nullptr);
    // Nothing is lost by returning while a transition runs: the navigator's busyChanged calls this
    // again when it ends.
    if (!m_navigator || m_navigator->property("busy").toBool())
        return;
    // At most one page is closed per call. The navigator's change of current page then brings the
    // next call, so several waiting pages in a row close one after another.
    const QList<QQuickItem *> pages = navigatorPages();
    if (!pages.isEmpty() && m_waitingToClose.removeAll(pages.last()) > 0)
        goBack();
}

void AppRouter::goBack()
{
    emit closeRequested();
}

void AppRouter::leaveTopPage()
{
    const QList<QQuickItem *> pages = navigatorPages();
    // The first page has nothing beneath it to go back to, so it stays.
    if (pages.size() < 2)
        return;
    startDetached(leaveAfterCheck(pages.last()), makeLogger(QStringLiteral("AppRouter")));
}

QCoro::Task<> AppRouter::leaveAfterCheck(QPointer<QQuickItem> page)
{
    // A page without a `leaveCheck` is left straight away.
    if (auto *check = page->property("leaveCheck").value<AppBarBackAction *>()) {
        auto asked = check->mayLeave();
        const bool leave = co_await std::move(asked);
        // The cashier may have gone elsewhere while the check asked.
        const QList<QQuickItem *> pages = navigatorPages();
        // Going back takes whatever is on top, so a late yes must not close another page: the one
        // asked about has to be alive and still the top one.
        if (!leave || !page || pages.isEmpty() || pages.last() != page)
            co_return;
    }
    goBack();
}

void AppRouter::popTo(const QString &routeName)
{
    const QList<QQuickItem *> pages = navigatorPages();
    // Searched from the top, so the nearest of several pages with the same name wins. With "/",
    // "/pos" and "/pos/sales" open, "/pos" hands over the middle page, while "/totp" finds none
    // and hands over null.
    const auto named = std::find_if(pages.rbegin(), pages.rend(), [&](const QQuickItem *page) { return page && page->objectName() == routeName; });
    emit popToRequested(named == pages.rend() ? nullptr : *named);
}
