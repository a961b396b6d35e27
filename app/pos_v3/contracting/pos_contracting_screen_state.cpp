/*
 * Opens the contracting form for a sale and carries its result back. show makes the controller,
 * starts its load, and waits in a dialog or bottom sheet until that closes; the controller's save
 * callback runs save and then closes the surface.
 */
#include "pos_v3/contracting/pos_contracting_screen_state.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "controls/app_layout_metrics.h"
#include "pos_v3/contracting/pos_contracting_controller.h"

#include <QPointer>

namespace {
constexpr qreal kWidthShare = 0.7;
constexpr qreal kHeightShare = 0.9;
}

QCoro::Task<> POSContractingScreenState::show(AppDialogService &dialogs, const AppModel &appModel, UnauthorizedHandler policy,
                                              POSCustomerTransactionPtr sale, std::shared_ptr<POSMasterDataLoadedState> state,
                                              QList<Country> countries, QSizeF window)
{
    const LoggerWithTag logger = makeLogger(QStringLiteral("POSContractingScreen"));
    if (!sale->customer()) {
        logger.error(QStringLiteral("The contracting form needs the sale's customer"));
        co_return;
    }
    const LocalizedObject customer = *sale->customer();
    const QPointer<AppDialogService> surfaces(&dialogs);
    // Holds the sale and the state by shared pointer, so both live as long as the controller keeps
    // the callback. The dialog service is not owned and may be gone, hence the check.
    auto onSave = [sale, state, surfaces](std::optional<Contracting> saved) {
        save(*sale, *state, saved);
        if (surfaces)
            surfaces->closeTopmost();
    };
    const QPointer<POSContractingController> controller =
        new POSContractingController(appModel, customer, logger, onSave, state->values().contractingDetails(), std::move(policy),
                                     std::move(countries), &dialogs);
    // Not awaited, so the form can open while the contracts are still loading.
    startDetached(controller->init(), logger);

    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/contracting/POSContractingScreen.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(controller.data())},
                                 {QStringLiteral("currency"), state->profileData().currency.title.value_or(QString())}};
    const QString title = AppLocalizations::text(QStringLiteral("contracting"));
    // A landscape window of 1600 by 1000 gets a dialog of 1120 by 900.
    if (AppLayoutMetrics::isLandscape(window.width(), window.height()))
        co_await dialogs.showLandscapeDialog(source, properties, title, window.width() * kWidthShare, window.height() * kHeightShare);
    else
        co_await dialogs.showBottomSheet(source, properties, title);
    // The controller is a child of the dialog service and may have gone with it. Deletion is
    // deferred, so a controller method still running when the surface closes can finish.
    if (controller)
        controller->deleteLater();
}

void POSContractingScreenState::save(POSCustomerTransaction &sale, const POSMasterDataLoadedState &state,
                                     const std::optional<Contracting> &saved)
{
    // Details and titles are set together, so that the sale never names a contract the details
    // lack; saving none clears both.
    state.values().setContractingDetails(saved);
    if (saved)
        sale.contracting().set(saved->contractor.title, saved->contract.title);
    else
        sale.contracting().set(std::nullopt, std::nullopt);
}
