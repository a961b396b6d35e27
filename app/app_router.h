#pragma once

#include <QObject>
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

signals:
    void navigationRequested(const QUrl &source, bool replace);

private:
    AppRouter() = default;
};
