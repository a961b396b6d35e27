#pragma once

#include "controls/generic_item_selector_widget_state.h"

#include <QCoroTask>

#include <functional>

// Presents GenericItemSelectorWidget in a dialog (showInPopup) or a bottom sheet.
class AppGenericItemSelector
{
public:
    using View = GenericItemSelectorWidgetState::View;

    struct Options
    {
        QVariantList initialItems;
        bool isSearchable = false;
        View noResultWidget;
        bool showInPopup = false;
    };

    // The callback takes the chosen entries; it is not called when the view is dismissed.
    static QCoro::Task<> show(View emptyView, QVariantList items, std::function<void(QVariantList)> onSelected, Options options);
};
