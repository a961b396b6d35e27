/*
 * Derives two lists from the caller's items: a copy with the selected entries at the front, and
 * the part of that copy which matches the search. The copy has to be rebuilt before it is
 * narrowed. A tap replaces the selection, stores it as the result and then asks the view to close.
 */
#include "controls/generic_item_selector_widget_state.h"

#include "pos_v3/models/pos_customer.h"

#include <QJSValue>

namespace {

// An entry handed back by the view arrives as a script value; the list holds plain values.
QVariant plain(const QVariant &entry)
{
    // A wrapped script value would not compare equal to the same entry in the list, nor be
    // recognised as a map by titleOf.
    if (entry.metaType() == QMetaType::fromType<QJSValue>())
        return entry.value<QJSValue>().toVariant();
    return entry;
}

} // namespace

GenericItemSelectorWidgetState::GenericItemSelectorWidgetState(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_selection(m_options.initialItems)
{
    prepareSortedItems();
    prepareFilteredItems();
}

void GenericItemSelectorWidgetState::prepareSortedItems()
{
    m_sortedItems.clear();
    qsizetype selectedPlaced = 0;
    for (const QVariant &entry : std::as_const(m_options.items)) {
        // Keeps the order within both groups: A, B, C, D with B and D selected becomes B, D, A, C.
        if (isSelected(entry))
            m_sortedItems.insert(selectedPlaced++, entry);
        else
            m_sortedItems.append(entry);
    }
}

void GenericItemSelectorWidgetState::prepareFilteredItems()
{
    m_filteredItems = m_sortedItems;
    emit filteredItemsChanged();
}

void GenericItemSelectorWidgetState::onFilterUpdate(const QString &searchText)
{
    // A tap does not reorder the list, so a changed selection moves to the front here, at the next
    // search.
    prepareSortedItems();
    const QString wanted = searchText.trimmed().toLower();
    if (wanted.isEmpty()) {
        prepareFilteredItems();
        return;
    }
    m_filteredItems.clear();
    for (const QVariant &entry : std::as_const(m_sortedItems)) {
        if (titleOf(entry).toLower().contains(wanted))
            m_filteredItems.append(entry);
    }
    emit filteredItemsChanged();
}

void GenericItemSelectorWidgetState::onTapSingle(const QVariant &entry)
{
    m_selection = {plain(entry)};
    // The shown list is unchanged, but this signal also notifies initialItems, which returns the
    // selection.
    emit filteredItemsChanged();
    // The result is stored before closeRequested, so that its handlers can read it.
    m_result = m_selection;
    emit closeRequested();
}

qreal GenericItemSelectorWidgetState::listMinimumHeight(qreal windowHeight) const
{
    return m_options.isSearchable && m_options.showInPopup ? windowHeight / 4 : 0;
}

// A window 800 high allows 440 in a popup and 640 otherwise.
qreal GenericItemSelectorWidgetState::listMaximumHeight(qreal windowHeight) const
{
    // The desktop has no status bar, bottom bar or on-screen keyboard to leave room for.
    return m_options.showInPopup ? windowHeight * 0.55 : windowHeight - windowHeight / 5;
}

bool GenericItemSelectorWidgetState::isSelected(const QVariant &entry) const
{
    return m_selection.contains(plain(entry));
}

QString GenericItemSelectorWidgetState::titleOf(const QVariant &given)
{
    const QVariant entry = plain(given);
    // Entries that hold no object give a null pointer here and fall through to the map and text
    // cases.
    if (const auto *customer = qobject_cast<const POSCustomer *>(entry.value<QObject *>()))
        return customer->title.value_or(QString());
    if (entry.metaType() == QMetaType::fromType<QVariantMap>())
        return entry.toMap().value(QStringLiteral("title")).toString();
    return entry.toString();
}

QString GenericItemSelectorWidgetState::subtitleOf(const QVariant &given)
{
    const QVariant entry = plain(given);
    if (const auto *customer = qobject_cast<const POSCustomer *>(entry.value<QObject *>()))
        return customer->phone.value_or(QString());
    return {};
}
