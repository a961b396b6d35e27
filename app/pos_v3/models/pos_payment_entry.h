#pragma once

#include <QList>
#include <QString>

// Money received from or paid out to a customer at the till, as kept for the shift's closing.
struct POSPaymentEntry
{
    QString shiftId;
    QString userId;
    QString customerId;
    QString currency;
    // "Receive" or "Pay".
    QString mode;
    QString modeOfPayment;
    double amount = 0;
    // UTC ISO-8601 text ending in "Z".
    QString timestamp;

    friend bool operator==(const POSPaymentEntry &, const POSPaymentEntry &) = default;
};

// What the entries add to the till for one payment method: received money counts up, paid-out money down.
[[nodiscard]] double expectedPaymentMethodClosingAmount(const QList<POSPaymentEntry> &entries,
                                                        const QString &paymentMethodId);
