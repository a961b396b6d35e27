#pragma once

#include "pos_v3/helpers/receipt_cart.h"
#include "pos_v3/helpers/template_value.h"

#include <QString>

class POSCustomer;
struct POSTransaction;

// The values a receipt template names, built anew for every print: the sale, its cart, its
// customer, the cashier, and a new `json` and `tlv` function.
class ReceiptValues
{
public:
    [[nodiscard]] static TemplateValue build(const QString &userFullName, const ReceiptCart &cart, const POSCustomer &customer,
                                             bool isOffline, const POSTransaction &transaction);

    // "Sales - <Arabic title>" when the Arabic table has the lower-cased type, else the type alone.
    [[nodiscard]] static QString transactionTypeText(const QString &transactionType);
};
