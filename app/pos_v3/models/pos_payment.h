#pragma once

#include "localized_object.h"

// The amount paid with one payment method in a sale.
struct POSPayment
{
    LocalizedObject paymentMethod;
    double paidAmount = 0;
};
