/*
 * Copies a cart's totals and lines into plain values, with a missing id or title as an empty text.
 */
#include "pos_v3/helpers/receipt_cart.h"

#include "pos_v3/models/pos_cart.h"

ReceiptCart ReceiptCart::fromCart(const POSCart &cart)
{
    ReceiptCart receipt{cart.netTotal(), cart.totalTaxes(), cart.total(), cart.grandTotal(), {}};
    for (const CartLinePtr &line : cart.lines()) {
        // Filled by position and nearly all doubles: two swapped amounts would still compile, so
        // keep the order of the struct's fields.
        receipt.lines << ReceiptCartLine{line->id.value_or(QString()), line->title.value_or(QString()), line->enteredQuantity(),
                                         line->netRate(), line->enteredRate(), line->enteredDiscountValue(), line->taxPercent(),
                                         line->lineTotal(), line->lineNet(), line->lineTaxValue(), line->lineTaxedTotal(),
                                         line->lineDiscountValue()};
    }
    return receipt;
}
