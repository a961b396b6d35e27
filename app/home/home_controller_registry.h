#pragma once

#include "home/home_screen_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where the views that outlive one page find the home's controllers: the quick-access editor and
// the point-of-sale home read them while the home screen lives.
class HomeControllerRegistry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(HomeScreenController *home READ home NOTIFY changed)
    Q_PROPERTY(HomeQuickAccessController *quickAccess READ quickAccess NOTIFY changed)

public:
    [[nodiscard]] static HomeControllerRegistry &instance();
    static HomeControllerRegistry *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    [[nodiscard]] HomeScreenController *home() const { return m_home; }
    [[nodiscard]] HomeQuickAccessController *quickAccess() const { return m_quickAccessRegistered ? m_home->quickAccess() : nullptr; }

    void registerHome(HomeScreenController *home);
    // The quick-access controller is found once the home's first load has run.
    void registerQuickAccess(HomeScreenController *home);
    void remove(HomeScreenController *home);

signals:
    void changed();

private:
    HomeControllerRegistry() = default;

    QPointer<HomeScreenController> m_home;
    bool m_quickAccessRegistered = false;
};
