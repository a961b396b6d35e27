#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The named routes through which screens are opened, and the page each one shows. The root
// view's navigator carries out what is asked here.
class AppRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    [[nodiscard]] static AppRouter &instance();
    static AppRouter *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    [[nodiscard]] static const QStringList &routeNames();
    // The page of a route; a name that is not in the table opens the under-construction page.
    Q_INVOKABLE static QUrl sourceOf(const QString &routeName);
    [[nodiscard]] static QUrl underConstructionSource();

    Q_INVOKABLE void pushNamed(const QString &routeName);
    // Every page gives way to the route's page, which is then the only one: sign-in and sign-out
    // must leave nothing of the previous session underneath.
    Q_INVOKABLE void replaceAllNamed(const QString &routeName);

    // Opens a page that is not in the route table on top of the current one and answers the value
    // it is closed with (none when it is left without one): normalNavigate slides it in,
    // instantNavigate shows it at once under the given route name.
    QCoro::Task<QVariant> normalNavigate(QUrl source, QVariantMap properties = {});
    QCoro::Task<QVariant> instantNavigate(QUrl source, QVariantMap properties, QString routeName);
    // The navigator hands over the page it opened for pageRequested; the page's end ends the wait.
    Q_INVOKABLE void pageOpened(int pageId, QQuickItem *page);
    // The root view hands over its navigator, whose pages closePage looks at.
    Q_INVOKABLE void setNavigator(QQuickItem *navigator);
    // `page` closes, handing `result` to whoever opened it. The navigator takes pages off its top
    // only: a page with others above it closes once they are gone; one no longer on it stays gone.
    Q_INVOKABLE void closePage(QQuickItem *page, const QVariant &result = {});
    // Goes back one page (the app bars' back arrow).
    Q_INVOKABLE void goBack();
    // Goes back from the top page by the keyboard: a page holding a `leaveCheck` (an
    // AppBarBackAction) is left only when that check agrees.
    Q_INVOKABLE void leaveTopPage();
    // Closes every page above the topmost page of the route, or above the first page when none of
    // the route is open.
    void popTo(const QString &routeName);
    // The page on top of the navigator; none without one.
    [[nodiscard]] QQuickItem *topPage() const;

signals:
    // The page opened is named after its route.
    void navigationRequested(const QUrl &source, bool replaceAll, const QString &routeName);
    void pageRequested(int pageId, const QUrl &source, const QVariantMap &properties, bool animated);
    void closeRequested();
    // A null page stands for the first one.
    void popToRequested(QQuickItem *page);

private:
    struct OpenedPage
    {
        std::shared_ptr<QPromise<void>> closed;
        QPointer<QQuickItem> page;
        QString routeName;
        QVariant result;
    };

    AppRouter() = default;
    QCoro::Task<QVariant> open(QUrl source, QVariantMap properties, bool animated, QString routeName);
    [[nodiscard]] QList<QQuickItem *> navigatorPages() const;
    Q_SLOT void closeWaitingPageOnTop();
    QCoro::Task<> leaveAfterCheck(QPointer<QQuickItem> page);

    QHash<int, OpenedPage> m_opened;
    QPointer<QQuickItem> m_navigator;
    QList<QPointer<QQuickItem>> m_waitingToClose;
    int m_nextPageId = 1;
};
