/*
 * Tells returns from sales and adds up a list of both into the amount expected for a payment
 * method and the number of items sold, with returns counted as negative.
 */
#include "pos_transaction.h"

#include <algorithm>

namespace {

const QString cashMethodId = QStringLiteral("Cash");

} // namespace

bool POSTransaction::isReturn() const
{
    // Any other text counts as a sale.
    return transactionType.compare(QLatin1String("Returns"), Qt::CaseInsensitive) == 0;
}

double expectedPaymentMethodClosingAmount(const QList<POSTransaction> &transactions, const QString &paymentMethodId)
{
    double sum = 0;
    for (const POSTransaction &transaction : transactions) {
        const auto payment = std::ranges::find_if(transaction.payments, [&](const POSPayment &candidate) {
            return candidate.paymentMethod.id == paymentMethodId;
        });
        double value = payment == transaction.payments.cend() ? 0.0 : payment->paidAmount;
        // Change is handed back in cash, whichever methods overpaid, so it leaves the till's cash.
        if (paymentMethodId == cashMethodId) {
            // Grand total 80, cash 100, change 20: 80 stays. Paid with 100 by card instead, cash
            // gives 0 - 20 = -20 and card 100, so together still 80.
            if (transaction.changeAmount > 0)
                value -= transaction.changeAmount;
            value = std::min(value, transaction.grandTotal);
        }
        sum += transaction.isReturn() ? -value : value;
    }
    return sum;
}

double totalSoldItems(const QList<POSTransaction> &transactions)
{
    double sum = 0;
    for (const POSTransaction &transaction : transactions) {
        const double quantity = totalQuantity(transaction.items);
        sum += transaction.isReturn() ? -quantity : quantity;
    }
    return sum;
}
