#pragma once

#include "localized_object.h"
#include "pos_v3/models/pos_payment_method.h"

#include <QList>

#include <optional>

// The payment methods a return may be refunded by: those the profile allows in returns, or all of
// them when it allows none, so a return is never impossible.
namespace RefundMethods {

// One empty payment line per method a return may be refunded by.
[[nodiscard]] QList<LocalizedObject> paymentLines(const QList<POSPaymentMethod> &methods);

// The title of a line of `lines` that refunds an amount by a method returns may not use.
[[nodiscard]] std::optional<QString> notAllowed(const QList<LocalizedObject> &lines, const QList<POSPaymentMethod> &methods);

} // namespace RefundMethods
