#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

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
    // The current page gives way to the route's page.
    Q_INVOKABLE void replaceNamed(const QString &routeName);
    // Opens a route on top and completes when its page has left the navigator (at once without one).
    QCoro::Task<> pushNamedAndWait(const QString &routeName);
    // The navigator reports each page it has just opened.
    Q_INVOKABLE void pageOpened(QObject *page);

signals:
    void navigationRequested(const QUrl &source, bool replace);
    // A page awaited by pushNamedAndWait has been closed.
    void pageClosed(QObject *page);

private:
    AppRouter() = default;

    QPointer<QObject> m_openedPage;
};
