/*
 * Works out what each payment method of a shift should hold at closing and returns it in a fresh
 * profile.
 */
#include "pos_profile.h"

#include <stdexcept>

namespace {

void requireIdAndTitle(const LocalizedObject &value, const char *what)
{
    // Checks only that both values are present; an empty text passes.
    if (!value.id || !value.title)
        throw std::invalid_argument(std::string(what) + " needs an id and a title");
}

} // namespace

POSProfile POSProfile::calculateExpectedClosingAmounts(const QList<POSTransaction> &transactions,
                                                       const QList<POSPaymentEntry> &paymentEntries) const
{
    POSShiftAmountList expected;
    for (const auto &amount : shiftAmounts) {
        requireIdAndTitle(*amount, "A payment method of the shift");
        const QString &methodId = *amount->id;
        const double opening = amount->openingAmount();
        // An opening amount of 100, transactions of 250 and entries netting -30 give 320.
        const double total = (opening + expectedPaymentMethodClosingAmount(transactions, methodId))
                             + expectedPaymentMethodClosingAmount(paymentEntries, methodId);
        // A new object is needed because the list holds shared pointers: changing the old one
        // would alter this profile too. Its closing amount starts at 0.
        expected.append(std::make_shared<POSShiftAmount>(amount->id, amount->title, total, opening));
    }
    requireIdAndTitle(*this, "The profile");
    POSProfile result;
    result.id = id;
    result.title = title;
    result.currency = currency;
    result.shiftAmounts = std::move(expected);
    return result;
}
