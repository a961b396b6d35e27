#pragma once

#include <QList>
#include <QString>

class POSCart;

// One cart line's amounts as the cart derives them, for the receipt.
struct ReceiptCartLine
{
    QString id;
    QString title;
    double enteredQuantity = 0;
    double netRate = 0;
    double enteredRate = 0;
    double enteredDiscountValue = 0;
    double taxPercent = 0;
    double lineTotal = 0;
    double lineNet = 0;
    double lineTaxValue = 0;
    double lineTaxedTotal = 0;
    double lineDiscountValue = 0;
};

// What a receipt prints of the sale's cart: its totals and its lines in cart order.
struct ReceiptCart
{
    double netTotal = 0;
    double totalTaxes = 0;
    double total = 0;
    double grandTotal = 0;
    QList<ReceiptCartLine> lines;

    // The cart's amounts as it shows them now.
    [[nodiscard]] static ReceiptCart fromCart(const POSCart &cart);
};
