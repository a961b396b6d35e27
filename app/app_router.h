#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The named routes through which screens are opened, and the page each one shows.
class AppRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    [[nodiscard]] static const QStringList &routeNames();
    // The page of a route; a name that is not in the table opens the under-construction page.
    Q_INVOKABLE static QUrl sourceOf(const QString &routeName);
    [[nodiscard]] static QUrl underConstructionSource();
};
