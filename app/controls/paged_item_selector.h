#pragma once

#include "controls/filter_definition.h"
#include "controls/paging_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What a caller hands the paged selector: its paging controller and the way entries are told
// apart, titled and drawn. The caller keeps the paging controller, the search text and the filter
// values between showings and reloads the pages from its search callback.
struct PagedItemSelector
{
    QPointer<PagingController> pagingController;
    // The filter fields behind the filter button; none means no filter button.
    QList<FilterDefinition> filters;
    std::function<bool(const QVariant &, const QVariant &)> itemEquality = [](const QVariant &a, const QVariant &b) { return a == b; };
    std::function<QString(const QVariant &)> entryTitle;
    std::function<std::optional<QString>(const QVariant &)> entrySubtitle = [](const QVariant &) { return std::nullopt; };
    // QML views given the entry as their `entry` property; empty for none.
    QUrl leadingView;
    QUrl trailingView;
    // Further properties the trailing view is given, such as the object its button calls.
    QVariantMap trailingProperties;
    std::function<void(const QString &searchText, const QVariantMap &filterValues)> searchCallback;
    QVariantList selection;
    bool showInPopup = false;
    // The translation key shown when nothing is found.
    QString emptyTextKey = QStringLiteral("no_items");
};

// Presents the selector in a dialog (popup) or a bottom sheet and answers the list it was closed
// with, or an empty list when it was dismissed.
QCoro::Task<QVariantList> showPagedItemSelector(PagedItemSelector selector, bool popup);
