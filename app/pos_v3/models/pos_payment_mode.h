#pragma once

#include <QString>

// Whether the till receives money from the customer or pays it out.
enum class POSPaymentMode { Receive, Pay };

// "Receive" or "Pay", as JSON and the store write it.
[[nodiscard]] inline QString paymentModeString(POSPaymentMode mode)
{
    return mode == POSPaymentMode::Receive ? QStringLiteral("Receive") : QStringLiteral("Pay");
}

// The translation key of the mode: "receive" or "pay".
[[nodiscard]] inline QString paymentModeKey(POSPaymentMode mode)
{
    return paymentModeString(mode).toLower();
}
