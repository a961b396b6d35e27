/*
 * Presents a cart's lines as rows of ready-made text and passes the actions on a row to the cart
 * controller, or to the cart itself where there is none. No line data is kept here: each read goes
 * to the cart, whose two signals tell the views to read again. An action first turns its row into
 * a shared line pointer, which stays valid through the waits that follow even if the row moves or
 * goes. Refusals come back as messages and are shown through the presenter.
 */
#include "cart_table_model.h"

#include "configuration/policy_presenter.h"
#include "date_time_helper.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "string_extensions.h"

#include <algorithm>
#include <cmath>

CartTableModel::CartTableModel(POSCart *cart, QPointer<POSCartController> cartController, PolicyPresenter &presenter,
                               OnlineCheck isOnline, bool forceOnline, bool showDiscount, QObject *parent)
    : QAbstractListModel(parent), m_cart(cart), m_cartController(std::move(cartController)), m_presenter(presenter),
      m_isOnline(std::move(isOnline)), m_forceOnline(forceOnline), m_showDiscount(showDiscount)
{
    // Lines may have come, gone or moved, so the whole model is reset. expandedChanged is sent
    // although the flag is the same, because displayedCount depends on the row count too.
    connect(cart, &POSCart::linesChanged, this, [this] {
        beginResetModel();
        endResetModel();
        emit countChanged();
        emit expandedChanged();
        emit ratesChanged();
    });
    connect(cart, &POSCart::changed, this, [this] {
        // An empty cart has no first or last index to report. No roles are named in the signal,
        // which tells views that all of them may have changed.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
        emit ratesChanged();
    });
}

int CartTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children. A cart that is gone counts as 0 rows, and line() relies
    // on this to never reach into a null cart.
    return parent.isValid() || !m_cart ? 0 : int(m_cart->lines().size());
}

CartLinePtr CartTableModel::line(int row) const
{
    return row >= 0 && row < rowCount() ? m_cart->lines().at(row) : nullptr;
}

CartLine *CartTableModel::lineAt(int row) const
{
    return line(row).get();
}

QString CartTableModel::getDisplayedDiscount(double percent)
{
    // A negative percentage is shown as zero: -5 becomes 0.
    return StringExtensions::percent(asFixed(std::max(percent, 0.0)));
}

QString CartTableModel::money(double amount, const LocalizedObject &currency)
{
    return StringExtensions::signFirst(asFixed(amount)) + QLatin1Char(' ') + currency.title.value_or(QString());
}

QString CartTableModel::longestRateText() const
{
    QString longest;
    if (!m_cart)
        return longest;
    const auto keepLonger = [&longest](const CartLine &line) {
        const QString text = money(line.enteredRate(), line.currency);
        // Length is counted in characters, and the first of equally long texts is kept.
        if (text.size() > longest.size())
            longest = text;
    };
    for (const CartLinePtr &line : m_cart->lines()) {
        keepLonger(*line);
        for (const CartLinePtr &addon : line->addonLines)
            keepLonger(*addon);
    }
    return longest;
}

QVariant CartTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so it ends here with an empty value as well.
    const CartLinePtr row = line(index.row());
    if (!row)
        return {};
    // Makes one text per add-on in the order of addonLines, so the same position in each add-on
    // list means the same add-on.
    const auto addons = [&row](auto text) {
        QStringList texts;
        for (const CartLinePtr &addon : row->addonLines)
            texts << text(*addon);
        return texts;
    };
    switch (role) {
    case TitleRole:
        return row->title.value_or(QString());
    case DiscountTextRole:
        return getDisplayedDiscount(row->enteredDiscountPercent());
    case QuantityTextRole:
        return StringExtensions::signFirst(POSTexts::plainNumber(row->enteredQuantity()));
    case UomRole:
        return row->selectedUOM();
    case ExpiryDateRole:
        return row->expiryDate ? DateTimeHelper::convertTimeStampToDate(*row->expiryDate) : QString();
    case UnitPriceTextRole:
        return money(row->priceRate(), row->currency);
    case RateTextRole:
        return money(row->enteredRate(), row->currency);
    case LineTotalTextRole:
        // The total leaves out the quantity's sign: a rate of 10 and a quantity of -3 give 30,
        // while the quantity text still shows the minus.
        return money(row->enteredRate() * std::abs(row->enteredQuantity()), row->currency);
    case SerialTrackedRole:
        return row->isSerialRequired;
    case AddonTitlesRole:
        return addons([](const CartLine &addon) { return addon.title.value_or(QString()); });
    case AddonUnitsRole:
        return addons([](const CartLine &addon) { return addon.selectedUOM(); });
    case AddonUnitPriceTextsRole:
        return addons([](const CartLine &addon) { return money(addon.priceRate(), addon.currency); });
    case AddonRateTextsRole:
        return addons([](const CartLine &addon) { return money(addon.enteredRate(), addon.currency); });
    case AddonQuantityTextsRole:
        return addons([](const CartLine &addon) { return StringExtensions::signFirst(POSTexts::plainNumber(addon.enteredQuantity())); });
    default:
        return {};
    }
}

QHash<int, QByteArray> CartTableModel::roleNames() const
{
    // QML delegates bind to these names. A new role needs its entry here and its case in data().
    return {{TitleRole, "title"},
            {DiscountTextRole, "discountText"},
            {QuantityTextRole, "quantityText"},
            {UomRole, "uom"},
            {ExpiryDateRole, "expiryDate"},
            {UnitPriceTextRole, "unitPriceText"},
            {RateTextRole, "rateText"},
            {LineTotalTextRole, "lineTotalText"},
            {SerialTrackedRole, "serialTracked"},
            {AddonTitlesRole, "addonTitles"},
            {AddonUnitsRole, "addonUnits"},
            {AddonUnitPriceTextsRole, "addonUnitPriceTexts"},
            {AddonRateTextsRole, "addonRateTexts"},
            {AddonQuantityTextsRole, "addonQuantityTexts"}};
}

void CartTableModel::setExpanded(bool expanded)
{
    // Setting the same value again sends no signal, so a binding that writes back does not go
    // round in circles.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
}

int CartTableModel::displayedCount() const
{
    // Collapsed, 8 lines show as 5 and 3 lines as 3.
    return m_expanded ? rowCount() : std::min(rowCount(), collapsedLineCount);
}

void CartTableModel::tap(int row)
{
    const CartLinePtr tapped = line(row);
    if (!tapped)
        return;
    // Only a cart with a controller that must be online is held back; otherwise an offline tap
    // goes through.
    if (m_cartController && !m_isOnline() && m_forceOnline) {
        m_presenter.showNoInternetPopup(true);
        return;
    }
    // Selected before the signal, so whoever handles lineTapped already finds this line selected
    // in the controller.
    if (m_cartController)
        m_cartController->setSelectedLine(tapped);
    emit lineTapped(tapped.get());
}

void CartTableModel::increase(int row)
{
    // A line that needs serials is not changed by the buttons, and neither is one without a
    // controller, which changeQuantity() uses unchecked.
    if (const CartLinePtr target = line(row); target && m_cartController && !target->isSerialRequired)
        changeQuantity(target, true);
}

void CartTableModel::decrease(int row)
{
    if (const CartLinePtr target = line(row); target && m_cartController && !target->isSerialRequired)
        changeQuantity(target, false);
}

QCoro::Task<> CartTableModel::changeQuantity(CartLinePtr line, bool up)
{
    // The model may be destroyed during the wait, and the presenter is reached through it. The
    // line is held by value and lives on regardless.
    const QPointer<CartTableModel> self(this);
    auto change = up ? m_cartController->increaseLineQuantity(line) : m_cartController->decreaseLineQuantity(line);
    const POSCartController::Message refused = co_await std::move(change);
    if (self && refused)
        m_presenter.showToast(*refused);
}

void CartTableModel::remove(int row)
{
    // Passing this check also proves that the cart exists, since a missing one has 0 rows.
    if (row < 0 || row >= rowCount())
        return;
    if (m_cartController)
        m_cartController->removeLineAtIndex(row);
    else {
        m_cart->removeLineAt(row);
        emit lineRemoved();
    }
}

LineUOMsLandscapeState *CartTableModel::unitQuantitiesFor(const CartLinePtr &target)
{
    // The callback takes its own copies rather than the model, and checks the cart pointer again
    // after waiting because the controller may be gone by then.
    const QPointer<POSCartController> cart = m_cartController;
    PolicyPresenter &presenter = m_presenter;
    auto accept = [cart, &presenter, target](double total, LineUOMsLandscapeState::Counts counts) -> QCoro::Task<bool> {
        if (!cart)
            co_return false;
        // Kept to put the line back after a refusal, and handed to checkQuantity() as the quantity
        // before the change.
        const double previous = target->enteredQuantity();
        target->setEnteredQuantity(total);
        auto saving = cart->saveLine(target->batchNumber, target->expiryDate, target, target->serialNumber);
        const POSCartController::Message refused = co_await std::move(saving);
        // Only a batch-tracked line is rolled back here. For other lines the message is not shown
        // and checkQuantity() has the next say.
        if (refused && target->isBatchRequired) {
            presenter.showToast(*refused);
            target->setEnteredQuantity(previous);
            co_return false;
        }
        if (!cart)
            co_return false;
        auto checking = cart->checkQuantity(target, previous);
        co_await std::move(checking);
        // The counts go in only with the total they add up to.
        if (target->enteredQuantity() != total)
            co_return false;
        target->lineUOMsWithQty = std::move(counts);
        co_return true;
    };
    // The model is the parent, so a state that is never shown goes with it; show() deletes the
    // others once their pop-up closes.
    return new LineUOMsLandscapeState(target, m_presenter, std::move(accept), this);
}

void CartTableModel::openUnitQuantities(int row)
{
    const CartLinePtr target = line(row);
    if (!target || !m_cartController || target->isSerialRequired)
        return;
    // The task is not awaited; it runs on until the pop-up closes.
    LineUOMsLandscapeState::show(unitQuantitiesFor(target));
}
