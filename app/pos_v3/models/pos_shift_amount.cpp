/*
 * Keeps the opening, closing and expected amounts of a payment method, tells listeners when one
 * changes, and sums lists of them.
 */
#include "pos_shift_amount.h"

#include <numeric>

POSShiftAmount::POSShiftAmount(std::optional<QString> id, std::optional<QString> title,
                               double expectedClosingAmount, double openingAmount)
    : LocalizedObject{std::move(id), std::move(title)},
      m_openingAmount(openingAmount),
      m_expectedClosingAmount(expectedClosingAmount)
{
}

void POSShiftAmount::setOpeningAmount(double amount)
{
    // Setting the same value again emits nothing, which keeps bindings from being re-evaluated
    // needlessly.
    if (amount == m_openingAmount)
        return;
    m_openingAmount = amount;
    emit openingAmountChanged();
}

void POSShiftAmount::setClosingAmount(double amount)
{
    if (amount == m_closingAmount)
        return;
    m_closingAmount = amount;
    emit closingAmountChanged();
    // The difference is computed from the closing amount, so it changes too: 320 expected and 300
    // counted give 20. The new amount is stored before either signal, so a slot reads current
    // values.
    emit closingDifferenceChanged();
}

void POSShiftAmount::setExpectedClosingAmount(double amount)
{
    if (amount == m_expectedClosingAmount)
        return;
    m_expectedClosingAmount = amount;
    emit expectedClosingAmountChanged();
    emit closingDifferenceChanged();
}

double expectedTotalClosingAmounts(const POSShiftAmountList &amounts)
{
    // The start value must be 0.0: with an int 0 the sum would be truncated at each step, and 0.5
    // + 0.5 would give 0. An empty list gives 0.
    return std::accumulate(amounts.cbegin(), amounts.cend(), 0.0,
                           [](double sum, const auto &amount) { return sum + amount->expectedClosingAmount(); });
}

double totalClosingAmounts(const POSShiftAmountList &amounts)
{
    return std::accumulate(amounts.cbegin(), amounts.cend(), 0.0,
                           [](double sum, const auto &amount) { return sum + amount->closingAmount(); });
}
