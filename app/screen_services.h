#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

class AppModel;
class PolicyPresenter;

// What the root hands to the screens it builds: the signed-in user's model, the presenter of the
// error policy, navigation and the platform's browser. Screens made from QML take it at their edge;
// tests build their controllers with their own.
struct ScreenServices
{
    AppModel *appModel = nullptr;
    PolicyPresenter *presenter = nullptr;
    // Opens a named route on top of the current page.
    std::function<void(const QString &)> pushRoute;
    // Opens an address with the system's browser; answers whether it could.
    std::function<bool(const QUrl &)> openUrl;
    // Whether the signed-in user has an open point-of-sale shift in the local store.
    std::function<QCoro::Task<bool>()> hasOpenShift;

    // The services of this run; set once by the root before the first screen is built.
    [[nodiscard]] static const ScreenServices &current();
    static void setCurrent(ScreenServices services);
};
