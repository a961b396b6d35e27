/*
 * Shows a selector on a popup or sheet, waits for it to close, then reads the outcome from the
 * state object it gave to the QML view and hands that to the callback.
 */
#include "controls/app_item_selector.h"

#include "controls/app_dialog_service.h"
#include "controls/item_selector_widget_state.h"
#include "controls/window_orientation.h"

#include <QPointer>

QCoro::Task<> AppItemSelector::show(int selectedIndex, std::function<void(std::optional<QString>)> onSelected, QStringList texts)
{
    AppDialogService *dialogs = AppDialogService::current();
    // With no current dialog service nothing is shown and the callback is not called.
    if (!dialogs)
        co_return;
    // QPointer turns null if the state is destroyed during the wait; the callback then gets an
    // empty result.
    const QPointer<ItemSelectorWidgetState> state = new ItemSelectorWidgetState(std::move(texts), selectedIndex, dialogs);
    const QUrl source(QStringLiteral("qrc:/Vendora/controls/ItemSelectorWidget.qml"));
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    if (WindowOrientation::isLandscape())
        co_await dialogs->showLandscapePopup(source, properties);
    else
        co_await dialogs->showBottomSheet(source, properties, std::nullopt);
    std::optional<QString> result;
    if (state) {
        result = state->result();
        state->deleteLater();
    }
    onSelected(result);
}
