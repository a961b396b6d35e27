/*
 * Shows a selector surface and calls back with the chosen items once it closes. A state object
 * carries the items in and the result out.
 */
#include "controls/app_generic_item_selector.h"

#include "controls/app_dialog_service.h"
#include "controls/selector_surface.h"

#include <QPointer>

QCoro::Task<> AppGenericItemSelector::show(View emptyView, QVariantList items, std::function<void(QVariantList)> onSelected,
                                           Options options)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const bool popup = options.showInPopup;
    // The service is the state's parent and may be destroyed during the wait; the guarded pointer
    // is then null and no callback is made.
    const QPointer<GenericItemSelectorWidgetState> state = new GenericItemSelectorWidgetState(
        {std::move(items), std::move(options.initialItems), options.isSearchable, popup, std::move(emptyView),
         std::move(options.noResultWidget)},
        dialogs);
    const QUrl source(QStringLiteral("qrc:/Vendora/controls/GenericItemSelectorWidget.qml"));
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    co_await showSelectorSurface(*dialogs, source, properties, popup);
    if (!state)
        co_return;
    // No result means no callback, while an empty list is still passed on.
    const std::optional<QVariantList> result = state->result();
    state->deleteLater();
    if (result)
        onSelected(*result);
}
