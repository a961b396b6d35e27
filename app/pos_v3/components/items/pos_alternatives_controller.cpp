/*
 * Narrows a fixed list of items by price and can put one of them into the selected search result.
 * m_all stays untouched; search() and toEdited() rebuild m_shown from it, and row numbers count in
 * m_shown.
 */
#include "pos_alternatives_controller.h"

#include "pos_v3/components/cart/quantity_text.h"
#include "pos_v3/models/as_fixed_str.h"

// m_shown copies m_all, so m_all must stay declared before it.
POSAlternativesController::POSAlternativesController(QList<POSItem> alternatives, QString currencyTitle, POSItemController &items,
                                                     QObject *parent)
    : QObject(parent), m_all(std::move(alternatives)), m_shown(m_all), m_currencyTitle(std::move(currencyTitle)), m_items(items)
{
}

QVariantList POSAlternativesController::rows() const
{
    QVariantList rows;
    for (const POSItem &item : m_shown) {
        rows << QVariantMap{{QStringLiteral("title"), item.title.value_or(QString())},
                            {QStringLiteral("priceText"), asFixed(item.priceListRate) + QLatin1Char(' ') + m_currencyTitle}};
    }
    return rows;
}

// Both bounds are inclusive: 5 to 10 keeps items at 5 and at 10. A lower bound above the upper one
// leaves no rows.
void POSAlternativesController::search(const QString &from, const QString &to)
{
    const std::optional<double> low = QuantityText::read(from.trimmed());
    const std::optional<double> high = QuantityText::read(to.trimmed());
    if (!low || !high)
        return;
    m_shown.clear();
    for (const POSItem &item : std::as_const(m_all)) {
        if (*low <= item.priceListRate && item.priceListRate <= *high)
            m_shown << item;
    }
    emit rowsChanged();
}

void POSAlternativesController::toEdited(const QString &to)
{
    if (!to.isEmpty())
        return;
    m_shown = m_all;
    emit rowsChanged();
}

// Asks to close even when the row is refused. The selected result is copied, so its other fields
// survive the swap.
void POSAlternativesController::showInfo(int row)
{
    emit closeRequested();
    if (row < 0 || row >= m_shown.size() || !m_items.selectedItem())
        return;
    SearchItemResult shown = *m_items.selectedItem();
    shown.item = m_shown.at(row);
    m_items.setSelectedItem(std::move(shown));
}
