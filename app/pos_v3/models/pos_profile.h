#pragma once

#include "localized_object.h"
#include "pos_v3/models/pos_payment_entry.h"
#include "pos_v3/models/pos_shift_amount.h"
#include "pos_v3/models/pos_transaction.h"

// A point-of-sale profile as the shift screens see it: its currency and one amount per payment method.
struct POSProfile : LocalizedObject
{
    LocalizedObject currency;
    POSShiftAmountList shiftAmounts;

    // A new profile whose amounts carry what the till should hold at closing; this one is left as it is.
    // Throws std::invalid_argument when the profile or a payment method lacks its id or title.
    [[nodiscard]] POSProfile calculateExpectedClosingAmounts(const QList<POSTransaction> &transactions,
                                                             const QList<POSPaymentEntry> &paymentEntries) const;
};
