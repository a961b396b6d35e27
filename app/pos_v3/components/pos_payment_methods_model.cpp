/*
 * Shows payment lines as selectable cards and computes the size of the box around them. Rows are
 * read straight from the shared payment lines, with no cache here, and the selected index lives in
 * a separate selection object. Selecting a card writes to that object, whose change signal then
 * makes the cards repaint.
 */
#include "pos_v3/components/pos_payment_methods_model.h"

#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/as_fixed_str.h"

#include <cmath>

POSPaymentMethodsModel::POSPaymentMethodsModel(POSPaymentLinesPtr paymentLines, POSLoadedStateValues *selection,
                                               QString currencyTitle, QObject *parent)
    : QAbstractListModel(parent)
    , m_paymentLines(std::move(paymentLines))
    , m_selection(selection)
    , m_currencyTitle(std::move(currencyTitle))
{
    // The signal doesn't tell which lines changed, so the whole model is reset.
    connect(m_paymentLines.get(), &POSPaymentLines::changed, this, [this] {
        beginResetModel();
        endResetModel();
        emit countChanged();
    });
    // Both the card losing the selection and the one gaining it must repaint; the old index isn't
    // known here, so all rows are announced.
    connect(m_selection, &POSLoadedStateValues::selectedPaymentMethodChanged, this, [this] {
        emit selectedIndexChanged();
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {IsSelectedRole});
    });
}

int POSPaymentMethodsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_paymentLines->lines().size());
}

QVariant POSPaymentMethodsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LocalizedObject &line = m_paymentLines->lines().at(index.row());
    const int selected = selectedIndex();
    switch (role) {
    case IdRole:
        return line.id.value_or(QString());
    case TitleRole:
        return line.title.value_or(QString());
    case AmountTextRole:
        return amountText(line.amount);
    case IsSelectedRole:
        // By id: an equal record elsewhere in the list counts as selected too.
        return selected >= 0 && selected < rowCount() && m_paymentLines->lines().at(selected).id == line.id;
    case IconRole:
        return iconFor(line.id.value_or(QString()));
    default:
        return {};
    }
}

QHash<int, QByteArray> POSPaymentMethodsModel::roleNames() const
{
    return {{IdRole, "methodId"},
            {TitleRole, "title"},
            {AmountTextRole, "amountText"},
            {IsSelectedRole, "isSelected"},
            {IconRole, "iconSource"}};
}

// -1 stands for no selection object, for instance after it has been destroyed.
int POSPaymentMethodsModel::selectedIndex() const
{
    return m_selection ? m_selection->selectedPaymentMethod() : -1;
}

void POSPaymentMethodsModel::select(int index)
{
    if (!m_selection || index < 0 || index >= rowCount())
        return;
    m_selection->setSelectedPaymentMethod(index);
    emit selected();
}

QString POSPaymentMethodsModel::amountText(double amount) const
{
    const QString number = asFixed(amount);
    return m_currencyTitle.isEmpty() ? number : number + QLatin1Char(' ') + m_currencyTitle;
}

QString POSPaymentMethodsModel::iconFor(const QString &id)
{
    return id == QLatin1String("Cash") ? QStringLiteral("qrc:/Vendora/assets/cash_icon.svg")
                                       : QStringLiteral("qrc:/Vendora/assets/credit_card_icon.svg");
}

// In landscape, cards with amounts take 78 + 12 = 90, cards without take 66 + 32 = 98; five
// methods double these to 180 and 196. In portrait the count has no effect.
int POSPaymentMethodsModel::boxHeight(int methodCount, bool showAmounts, bool landscape)
{
    int height = showAmounts ? 78 : 66;
    if (!landscape)
        return height;
    height += showAmounts ? 12 : 32;
    return methodCount > 4 ? 2 * height : height;
}

// One column per 260 units of 30% of the width, rounded: 1920 gives 576 / 260 = 2.2, so 2. The
// lower bound keeps narrow windows from getting 0.
int POSPaymentMethodsModel::columns(qreal screenWidth)
{
    return std::max(1, int(std::lround(screenWidth * 0.3 / 260)));
}

// The threshold of 4 must stay equal to the one in boxHeight(), or the grid and its box disagree
// on rows. The division rounds up: 7 methods in 2 rows need (7 + 1) / 2 = 4 columns.
int POSPaymentMethodsModel::landscapeColumns(qreal screenWidth, int methodCount)
{
    const int rows = methodCount > 4 ? 2 : 1;
    return std::max(columns(screenWidth), (methodCount + rows - 1) / rows);
}
