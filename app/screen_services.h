#pragma once

#include "configuration/unauthorized_handler.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

class AppModel;
class POSSessionManager;
class PolicyPresenter;

// What the screens built from QML are handed at their edge: the signed-in user's model, the
// presenter of the error policy, navigation and the platform's browser. Tests build their
// controllers with services of their own.
struct ScreenServices
{
    AppModel *appModel = nullptr;
    PolicyPresenter *presenter = nullptr;
    // Opens a named route on top of the current page.
    std::function<void(const QString &)> pushRoute;
    // The same, completing when the route's page has been closed.
    std::function<QCoro::Task<>(const QString &)> pushRouteAndWait;
    // Opens an address with the system's browser; answers whether it could.
    std::function<bool(const QUrl &)> openUrl;
    // The point-of-sale side of whoever is signed in now; null when nobody is.
    std::function<POSSessionManager *()> posSessionManager;

    // The signed-in user's model; throws std::logic_error when the run has none.
    [[nodiscard]] AppModel &model() const;

    // The error policy of a screen's service calls: dialogs through the presenter; a 401 starts
    // the sign-out of the model and opens "/logout", which completes it.
    [[nodiscard]] UnauthorizedHandler errorPolicy() const;

    // The services of this run, over the root state, the dialog service and the navigator.
    [[nodiscard]] static ScreenServices current();
};
