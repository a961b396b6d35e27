#pragma once

#include "pos_v3/models/cart_line.h"

#include <QList>

#include <vector>

// What a return against an invoice gives back of the invoice's discount. The discount is shared out
// over the invoice's lines, each line's share being what the discount of the lines up to it grew by;
// the units of a line returned give back the part of the line's share they bring its returned units
// to, counted from what came back before. So the returns of an invoice together give back its whole
// discount to the cent, and the return that completes a line takes what is left of the line's share.
class ReturnDiscount
{
public:
    // The invoice's lines, each at what is left to return of it after what came back before.
    ReturnDiscount(const QList<CartLinePtr> &invoiceLines, double discountPercent);

    // What the return cart's lines give back, in cents.
    [[nodiscard]] double of(const QList<CartLinePtr> &returned) const;

private:
    struct Share
    {
        double sold = 0;
        double returnedBefore = 0;
        qint64 cents = 0;
    };

    std::vector<Share> m_shares;
    double m_percent = 0;
};
