#include "pos_v3/components/pos_selector_controller.h"

namespace {
const QString kId = QStringLiteral("id");
}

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
