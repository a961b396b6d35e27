/*
 * Keeps a list of lookup items and the one chosen, and runs the item selector that changes the
 * choice. Opening the selector starts a detached coroutine; its answer comes back through a
 * callback into applyChoice(), which sets or clears the selected item and so notifies bindings.
 */
#include "pos_v3/components/pos_selector_controller.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "controls/app_generic_item_selector.h"

#include <QPointer>

namespace {
const QString kId = QStringLiteral("id");

// Shared by the "no items" and "no results" views, which differ only in title and image.
AppGenericItemSelector::View emptyState(const QString &titleKey, const QString &image)
{
    return {QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml")),
            {{QStringLiteral("title"), AppLocalizations::text(titleKey)},
             {QStringLiteral("image"), QUrl(QStringLiteral("qrc:/Vendora/assets/") + image)},
             {QStringLiteral("imageWidth"), 200},
             {QStringLiteral("imageHeight"), 200}}};
}
} // namespace

POSSelectorController::POSSelectorController(QObject *parent) : QObject(parent) {}

QVariantList POSSelectorController::initialItems() const
{
    return hasSelection() ? QVariantList{m_selectedItem} : QVariantList{};
}

void POSSelectorController::setItems(const QVariantList &items)
{
    if (m_items == items)
        return;
    m_items = items;
    emit itemsChanged();
}

void POSSelectorController::setSelectedItem(const QVariantMap &item)
{
    if (m_selectedItem == item)
        return;
    m_selectedItem = item;
    emit selectedItemChanged();
}

// Only the first chosen item counts, and items are compared by id alone: with id 7 selected,
// choosing 7 again clears the selection even if its title differs.
void POSSelectorController::applyChoice(const QVariantList &chosen)
{
    if (chosen.isEmpty())
        return;
    const QVariantMap first = chosen.constFirst().toMap();
    if (hasSelection() && first.value(kId) == m_selectedItem.value(kId))
        setSelectedItem({});
    else
        setSelectedItem(first);
}

void POSSelectorController::selectItem(bool isSearchable, bool landscape, const QUrl &emptyView, const QVariantMap &emptyViewProperties)
{
    startDetached(selectItemNow(isSearchable, landscape, emptyView, emptyViewProperties), makeLogger(QStringLiteral("POSSelectorWidget")));
}

// Takes the view arguments by value, as the coroutine may outlive the caller's references.
QCoro::Task<> POSSelectorController::selectItemNow(bool isSearchable, bool landscape, QUrl emptyView, QVariantMap emptyViewProperties)
{
    // The controller can be destroyed while the selector is open; the guarded pointer turns a late
    // answer into a no-op.
    const QPointer<POSSelectorController> self(this);
    // The caller's properties are used only together with the caller's own view.
    const AppGenericItemSelector::View empty = emptyView.isEmpty() ? emptyState(QStringLiteral("no_items"), QStringLiteral("no_items_image.svg"))
                                                                   : AppGenericItemSelector::View{emptyView, emptyViewProperties};
    AppGenericItemSelector::Options options{initialItems(), isSearchable,
                                            emptyState(QStringLiteral("no_results"), QStringLiteral("no_results_image.svg")), landscape};
    auto onSelected = [self](const QVariantList &chosen) {
        if (self)
            self->applyChoice(chosen);
    };
    auto selection = AppGenericItemSelector::show(empty, m_items, onSelected, options);
    co_await std::move(selection);
}
