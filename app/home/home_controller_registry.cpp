/*
 * Keeps track of the current home controller and whether its quick access may be read yet.
 */
#include "home/home_controller_registry.h"

#include <QJSEngine>

HomeControllerRegistry &HomeControllerRegistry::instance()
{
    static HomeControllerRegistry registry;
    return registry;
}

HomeControllerRegistry *HomeControllerRegistry::create(QQmlEngine *, QJSEngine *)
{
    // The instance is a static, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void HomeControllerRegistry::registerHome(HomeScreenController *home)
{
    m_home = home;
    // A new home has not loaded yet, so its quick access stays hidden until registerQuickAccess.
    m_quickAccessRegistered = false;
    emit changed();
}

void HomeControllerRegistry::registerQuickAccess(HomeScreenController *home)
{
    if (m_home != home)
        return;
    m_quickAccessRegistered = true;
    emit changed();
}

void HomeControllerRegistry::remove(HomeScreenController *home)
{
    // If a newer home has registered already, the late removal of the old one must not clear it.
    if (m_home != home)
        return;
    m_home = nullptr;
    m_quickAccessRegistered = false;
    emit changed();
}
