/*
 * Leads the cashier from a button to a point-of-sale route, through the shift-opening screen, the
 * opening of the session and, if needed, a profile download. The pushed screens hand back no
 * result, so the store is asked again after each shift screen whose outcome matters. Every
 * co_await may outlive the asking screen or the manager, so both are held as QPointer and tested
 * again before they are used.
 */
#include "pos_shift_navigation.h"

#include "app_router.h"
#include "configuration/policy_presenter.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_session_manager.h"

namespace POSShiftNavigation {

namespace {

// True once the cashier agreed and the download dialog has closed, whatever the download achieved.
QCoro::Task<bool> offerProfileDownload(ScreenServices services, POSProfileDownload download, POSDatabaseController store,
                                       QString profileId, LoggerWithTag logger)
{
    // A default-made POSProfileDownload has no callbacks, so nothing is offered and the caller
    // goes on to its error dialog. isOnline is tested for being set before it is called at the
    // end.
    if (!download.isOnline || !download.confirm || !download.downloadDialog || !download.isOnline())
        co_return false;
    auto question = download.confirm(POSTexts::text(QStringLiteral("pos_profile_missing_download")),
                                     POSTexts::text(QStringLiteral("download")), POSTexts::text(QStringLiteral("cancel")));
    if (!co_await std::move(question))
        co_return false;
    auto client = std::make_shared<const POSClient>(logger, services.model());
    auto dialog = download.downloadDialog(std::move(profileId), std::move(client),
                                          std::make_shared<POSCacheClient>(std::move(store)), services.errorPolicy());
    co_await std::move(dialog);
    co_return true;
}

} // namespace

QString openShiftRoute()
{
    return QStringLiteral("/pos/open_shift");
}

QString closeShiftRoute()
{
    return QStringLiteral("/pos/close_shift");
}

QCoro::Task<bool> openCloseShift(QPointer<QObject> context, ScreenServices services, QPointer<POSSessionManager> manager)
{
    if (!manager)
        co_return false;
    // Read before the closing screen opens: without it, a user who never had a shift would look
    // like one who has just closed it. Open before and not after gives true; none before gives
    // false.
    const bool wasOpen = co_await manager->hasOpenShift();
    co_await services.pushRouteAndWait(closeShiftRoute());
    if (!wasOpen || !context || !manager)
        co_return false;
    QCoro::Task<bool> stillOpen = manager->hasOpenShift();
    co_return !co_await std::move(stillOpen);
}

QCoro::Task<> closeShiftAndLeave(QPointer<QObject> context)
{
    const ScreenServices services = ScreenServices::current();
    // The provider may be unset. The null manager then makes openCloseShift return false without
    // opening a screen.
    const QPointer<POSSessionManager> manager = services.posSessionManager ? services.posSessionManager() : nullptr;
    QCoro::Task<bool> closing = openCloseShift(context, services, manager);
    // goBack() is not told which screen to leave, so it runs only while the screen that asked
    // still exists.
    if (co_await std::move(closing) && context)
        AppRouter::instance().goBack();
}

QCoro::Task<> closeShiftOfSession()
{
    const ScreenServices services = ScreenServices::current();
    if (services.pushRouteAndWait)
        co_await services.pushRouteAndWait(closeShiftRoute());
}

QCoro::Task<> navigateWithPosShift(QPointer<QObject> context, ScreenServices services, POSScreenBuilder screenBuilder,
                                   QPointer<POSSessionManager> manager, POSProfileDownload download)
{
    const LoggerWithTag logger = makeLogger(QStringLiteral("POSShiftNavigation"));
    if (!manager)
        co_return;
    if (!co_await manager->hasOpenShift()) {
        co_await services.pushRouteAndWait(openShiftRoute());
        // Leaving the shift-opening screen does not prove that a shift was opened; only the store
        // tells. The pointers are tested first, as the user may have been on that screen for long.
        if (!context || !manager || !co_await manager->hasOpenShift()) {
            logger.info(QStringLiteral("No shift was opened, so no point-of-sale screen opens"));
            co_return;
        }
    }
    // Needed also when a shift was open from the start, since hasOpenShift itself was awaited.
    if (!context || !manager)
        co_return;
    auto session = co_await manager->ensureSessionOpened();
    if (!context || !manager)
        co_return;
    // Only this failure can be mended by a download; noOpenShift goes straight to the error
    // dialog.
    if (session.isLeft() && session.error().reason == POSSessionFailure::Reason::profileDataMissing) {
        // An upgraded store or a failed download leaves an open shift without its profile's settings.
        const bool downloaded = co_await offerProfileDownload(services, std::move(download), manager->databaseController(),
                                                              session.error().profileId, logger);
        if (!context || !manager)
            co_return;
        // A true result says only that the dialog ran. The second attempt shows whether the
        // settings arrived: if not, `session` holds a failure again and is reported below.
        if (downloaded)
            session = co_await manager->ensureSessionOpened();
        // The manager is not tested here because nothing below uses it.
        if (!context)
            co_return;
    }
    if (session.isLeft()) {
        // Shown here: nothing of it may escape to the feature tile that started the navigation.
        logger.error(QStringLiteral("No point-of-sale session: ") + session.error().message);
        if (services.presenter) {
            auto dialog = services.presenter->showErrorDialog(session.error().message, QString());
            co_await std::move(dialog);
        }
        co_return;
    }
    // The route is built from the session, and this coroutine's `session` keeps its shared hold on
    // it until the pushed route is done.
    const QString route = screenBuilder(session.value());
    co_await services.pushRouteAndWait(route);
}

} // namespace POSShiftNavigation
