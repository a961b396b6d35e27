/*
 * Builds a listing controller and shows it in a picker until the user closes it. The controller is
 * owned by the dialog service while the picker is open and is scheduled for deletion afterwards.
 * Choices reach the caller through onChosen, not through the coroutine's result.
 */
#include "generic_listing/listing_item_selector.h"

#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "controls/window_orientation.h"
#include "screen_services.h"

#include <QPointer>

// Dereferences services.appModel, so it must be set; show checks that before calling. Both clients
// get the same logger and listing name.
std::unique_ptr<ListingController> ListingItemSelector::controllerFor(const ScreenServices &services, const QString &listingName)
{
    const LoggerWithTag logger = makeLogger(QStringLiteral("ListingWidgetState"));
    return std::make_unique<ListingController>(std::make_shared<DefaultListingClient>(logger, *services.appModel, listingName),
                                               std::make_shared<DefaultListingMetaDataClient>(logger, *services.appModel, listingName),
                                               services.errorPolicy());
}

// The parameters are taken by value so that the coroutine keeps its own copies while it is
// suspended.
QCoro::Task<> ListingItemSelector::show(ScreenServices services, Options options)
{
    AppDialogService *dialogs = AppDialogService::current();
    // Without a dialog service or an app model the task completes at once, and onChosen is not
    // called.
    if (!dialogs || !services.appModel)
        co_return;
    // Ownership passes from the unique_ptr to the Qt parent set next. The QPointer turns null if
    // that parent deletes the controller during the wait, which the check at the end relies on.
    const QPointer<ListingController> controller = controllerFor(services, options.listingName).release();
    controller->setParent(dialogs);
    controller->setInitialFilters(options.initialFilters);
    if (options.onChosen)
        QObject::connect(controller, &ListingController::itemChosen, controller, options.onChosen);
    const QUrl source(QStringLiteral("qrc:/Vendora/generic_listing/ListingItemSelectorWidget.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(controller.data())},
                                 {QStringLiteral("rowSource"), options.rowSource},
                                 {QStringLiteral("title"), options.title},
                                 {QStringLiteral("hintText"), options.hintText}};
    if (WindowOrientation::isLandscape())
        co_await dialogs->showLandscapePopup(source, properties);
    else
        co_await dialogs->showBottomSheet(source, properties, std::nullopt);
    if (controller)
        controller->deleteLater();
}
