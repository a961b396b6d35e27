/*
 * Supplies tests with a ready-made sale whose amounts follow the number passed in. The parties,
 * the shift and the items are the same at every call; the timestamp is the time of the call, and
 * the transaction id is left unset.
 */
#pragma once

#include "pos_v3/models/pos_transaction.h"

#include <QDateTime>

// A plain cash sale of two lines, with nothing to look up in the catalogue.
inline POSTransaction sampleSale(int number)
{
    POSTransaction sale;
    sale.transactionType = QStringLiteral("Sales");
    sale.shiftId = QStringLiteral("SHIFT-1");
    sale.userId = QStringLiteral("cashier");
    sale.deviceId = QStringLiteral("device-1");
    sale.deviceName = QStringLiteral("Till 1");
    sale.timestamp = QDateTime::currentDateTime();
    sale.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    sale.customer = LocalizedObject{QStringLiteral("CUST-1"), QStringLiteral("Walk-in")};
    sale.grandTotal = number;
    for (int line = 0; line < 2; ++line) {
        POSTransactionItem item;
        item.id = QStringLiteral("ITEM-%1").arg(line);
        item.title = QStringLiteral("Item %1").arg(line);
        item.quantity = 1;
        // Each line carries half the total, so a sale of 5 has two lines at 2.5 and a single
        // payment of 5.
        item.priceListRate = number / 2.0;
        item.lineNumber = line;
        sale.items << item;
    }
    sale.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")}, double(number)}};
    return sale;
}
