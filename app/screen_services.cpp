#include "screen_services.h"

#include "app_model.h"
#include "app_router.h"
#include "app_state.h"
#include "configuration/app_policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "controls/url_helper.h"

#include <QPointer>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

PolicyPresenter *runPresenter()
{
    // One per dialog service, kept for the run: what screens copied of it may still report after the
    // service has gone (the app has only one).
    static std::vector<std::unique_ptr<AppPolicyPresenter>> presenters;
    static QPointer<AppDialogService> presentedBy;
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        return nullptr;
    if (dialogs != presentedBy) {
        presenters.push_back(std::make_unique<AppPolicyPresenter>(*dialogs, AppRouter::instance()));
        presentedBy = dialogs;
    }
    return presenters.back().get();
}

} // namespace

ScreenServices ScreenServices::current()
{
    ScreenServices services;
    if (AppState *state = AppState::current())
        services.appModel = state->appModel();
    services.presenter = runPresenter();
    services.pushRoute = [](const QString &route) { AppRouter::instance().pushNamed(route); };
    services.pushRouteAndWait = [](QString route) -> QCoro::Task<> {
        co_await AppRouter::instance().normalNavigate(AppRouter::sourceOf(route));
    };
    services.openUrl = UrlHelper::defaultOpener();
    // Looked up when asked: the signed-in user may have changed since the services were made.
    services.posSessionManager = []() -> POSSessionManager * {
        AppState *state = AppState::current();
        return state ? state->posSessionManager() : nullptr;
    };
    return services;
}

AppModel &ScreenServices::model() const
{
    if (!appModel)
        throw std::logic_error("A screen needs the signed-in user's model of the root state");
    return *appModel;
}

UnauthorizedHandler ScreenServices::errorPolicy() const
{
    const QPointer<AppModel> model = appModel;
    return UnauthorizedHandler(*presenter, [model]() -> QCoro::Task<> {
        if (model)
            co_await model->logOut();
    });
}
