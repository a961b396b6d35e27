#pragma once

#include "pos_v3/models/cart_line.h"
#include "pos_v3/models/pos_customer.h"

#include <QList>
#include <QString>

// An issued invoice that a return is made against, its lines ready for the return cart.
struct POSInvoice
{
    QString invoiceId;
    double additionalDiscountPercent = 0;
    double outstandingAmount = 0;
    POSCustomerPtr customer;
    QList<CartLinePtr> items;
    // What the invoice came to: no refund against it goes beyond what of it was paid.
    double grandTotal = 0;
};
