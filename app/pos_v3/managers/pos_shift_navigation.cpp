#include "pos_shift_navigation.h"

#include "configuration/policy_presenter.h"
#include "logger_with_tag.h"
#include "pos_v3/managers/pos_session_manager.h"

namespace POSShiftNavigation {

QString openShiftRoute()
{
    return QStringLiteral("/underConstruction");
}

QCoro::Task<> navigateWithPosShift(QPointer<QObject> context, ScreenServices services, POSScreenBuilder screenBuilder,
                                   QPointer<POSSessionManager> manager)
{
    const LoggerWithTag logger = makeLogger(QStringLiteral("POSShiftNavigation"));
    if (!manager)
        co_return;
    if (!co_await manager->hasOpenShift()) {
        co_await services.pushRouteAndWait(openShiftRoute());
        if (!context || !manager || !co_await manager->hasOpenShift()) {
            logger.info(QStringLiteral("No shift was opened, so no point-of-sale screen opens"));
            co_return;
        }
    }
    const auto session = co_await manager->ensureSessionOpened();
    if (!context)
        co_return;
    if (session.isLeft()) {
        // Shown here: nothing of it may escape to the feature tile that started the navigation.
        logger.error(QStringLiteral("No point-of-sale session: ") + session.error());
        if (services.presenter) {
            auto dialog = services.presenter->showErrorDialog(session.error(), QString());
            co_await std::move(dialog);
        }
        co_return;
    }
    const QString route = screenBuilder(session.value());
    co_await services.pushRouteAndWait(route);
}

} // namespace POSShiftNavigation
