/*
 * Lists a cart's totals as rows for a pricing table. Each rebuild takes a snapshot of the cart's
 * numbers, triggered by the cart's change signal or by a setter that affects the rows; titles,
 * signs and currency are added only when a view reads the data. Expansion is kept as separate
 * flags with their own signal and leaves the rows untouched.
 */
#include "pos_v3/components/pos_pricing_table.h"

#include "app_localizations.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_cart.h"
#include "string_extensions.h"

POSPricingTable::POSPricingTable(QObject *parent) : QAbstractListModel(parent) {}

int POSPricingTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant POSPricingTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return AppLocalizations::text(row.titleKey);
    case ValueTextRole:
        // The discount is stored as a positive amount and negated only here; a percent being
        // present is what marks that row.
        return row.percent ? money(-row.value) : money(row.value);
    case PercentTextRole:
        return row.percent ? StringExtensions::percent(asFixed(*row.percent)) : QString();
    case IsBoldRole:
        return row.isBold;
    case IsPercentRowRole:
        return row.percent.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> POSPricingTable::roleNames() const
{
    return {{TitleRole, "title"},
            {ValueTextRole, "valueText"},
            {PercentTextRole, "percentText"},
            {IsBoldRole, "isBold"},
            {IsPercentRowRole, "isPercentRow"}};
}

bool POSPricingTable::isShown() const
{
    return m_cart && m_cart->isNotEmpty();
}

QString POSPricingTable::grandTotalText() const
{
    return m_cart ? money(m_cart->grandTotal()) : QString();
}

// Disconnecting first keeps the previous cart from triggering further rebuilds. Without a cart the
// rebuild leaves no rows.
void POSPricingTable::setCart(POSCart *cart)
{
    if (m_cart == cart)
        return;
    if (m_cart)
        disconnect(m_cart, nullptr, this, nullptr);
    m_cart = cart;
    if (m_cart)
        connect(m_cart, &POSCart::changed, this, &POSPricingTable::rebuild);
    emit cartChanged();
    rebuild();
}

// The currency isn't stored in the rows, yet the reset is needed to make views read their amounts
// again.
void POSPricingTable::setCurrency(const QString &currency)
{
    m_currency = currency;
    rebuild();
}

// Needs both signals: orientation alters the weight of the taxes row and also decides collapsed().
void POSPricingTable::setLandscape(bool landscape)
{
    if (m_landscape == landscape)
        return;
    m_landscape = landscape;
    rebuild();
    emit expandedChanged();
}

void POSPricingTable::setExpandable(bool expandable)
{
    m_isExpandable = expandable;
    emit expandedChanged();
}

void POSPricingTable::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    emit expandedChanged();
}

// No value removes the row, whereas 0 still shows one.
void POSPricingTable::setOutstanding(std::optional<double> outstanding)
{
    m_outstanding = outstanding;
    rebuild();
}

// Only ever expands; a second tap doesn't collapse the table again.
void POSPricingTable::tapped()
{
    if (m_landscape && m_isExpandable)
        setExpanded(true);
}

// Three rows at least with a cart. A discount above 0 adds the subtotal and the discount before
// the grand total, and an outstanding amount goes last, so there are six at most. rowsChanged()
// also covers isShown() and grandTotalText(), which read the cart directly.
void POSPricingTable::rebuild()
{
    beginResetModel();
    m_rows.clear();
    if (m_cart) {
        m_rows.append({QStringLiteral("net_total"), m_cart->netTotal(), true, std::nullopt});
        // The taxes row is of regular weight in landscape only.
        m_rows.append({QStringLiteral("taxes"), m_cart->totalTaxes(), !m_landscape, std::nullopt});
        if (m_cart->discountValue() > 0) {
            m_rows.append({QStringLiteral("total"), m_cart->total(), true, std::nullopt});
            m_rows.append({QStringLiteral("discount"), m_cart->discountValue(), true, m_cart->discountPercent()});
        }
        m_rows.append({QStringLiteral("grand_total"), m_cart->grandTotal(), true, std::nullopt});
        if (m_outstanding)
            m_rows.append({QStringLiteral("outstanding"), *m_outstanding, true, std::nullopt});
    }
    endResetModel();
    emit rowsChanged();
}

QString POSPricingTable::money(double value) const
{
    return StringExtensions::signFirst(asFixed(value)) + QLatin1Char(' ') + m_currency;
}
