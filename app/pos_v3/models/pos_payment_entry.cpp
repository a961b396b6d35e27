/*
 * Nets the payment entries of one payment method into a signed sum.
 */
#include "pos_payment_entry.h"

double expectedPaymentMethodClosingAmount(const QList<POSPaymentEntry> &entries, const QString &paymentMethodId)
{
    double sum = 0;
    for (const POSPaymentEntry &entry : entries) {
        if (entry.modeOfPayment != paymentMethodId)
            continue;
        // Other modes count up: 100 received and 30 paid give 70.
        const bool paidOut = entry.mode.compare(QLatin1String("Pay"), Qt::CaseInsensitive) == 0;
        sum += paidOut ? -entry.amount : entry.amount;
    }
    return sum;
}
