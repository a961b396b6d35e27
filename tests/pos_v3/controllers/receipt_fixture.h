/*
 * Builds matching sample data for receipts: a cart, the sale made from it and its customer, with a
 * reader for text files. cart() gets its lines from line() and sums them; sale() takes that cart,
 * so its totals, discount and items agree with the lines. customer() repeats the id and name that
 * sale() stores, so the two must be changed together.
 */
#pragma once

#include "pos_v3/helpers/receipt_cart.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_transaction.h"

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <memory>

// A sale of three lines (English and Arabic names) under two taxes, 15% included in the rate and
// 3% added, with a 10% cart discount; the amounts follow the cart's arithmetic.
namespace ReceiptFixture {

constexpr double kIncludedTaxPercent = 15;
constexpr double kAddedTaxPercent = 3;
constexpr double kCartDiscountPercent = 10;

inline double round2(double amount)
{
    return std::round(amount * 100) / 100;
}

// The rate already holds the 15%: TEA-01 at 11.5 has a net rate of 11.5 / 1.15 = 10 and a tax of
// 18% of that, 1.8 a unit. Two units make lineNet 20, lineTaxValue 3.6, lineTaxedTotal 23.6 and
// lineTotal 23. The unit discount fills lineDiscountValue and leaves the other amounts as they
// are.
inline ReceiptCartLine line(const QString &id, const QString &title, double quantity, double rate, double unitDiscount)
{
    ReceiptCartLine line{.id = id, .title = title, .enteredQuantity = quantity, .enteredRate = rate, .enteredDiscountValue = unitDiscount};
    line.taxPercent = kIncludedTaxPercent + kAddedTaxPercent;
    line.netRate = rate / (1 + kIncludedTaxPercent / 100);
    const double taxValue = line.taxPercent / 100 * line.netRate;
    line.lineTaxValue = quantity * taxValue;
    line.lineNet = round2(quantity * line.netRate);
    line.lineTaxedTotal = line.lineNet + quantity * taxValue;
    line.lineTotal = rate * quantity;
    line.lineDiscountValue = round2(quantity * unitDiscount);
    return line;
}

inline ReceiptCart cart()
{
    ReceiptCart cart;
    cart.lines = {line(QStringLiteral("TEA-01"), QStringLiteral("Green Tea"), 2, 11.5, 0),
                  line(QStringLiteral("COF-07"), QStringLiteral("قهوة عربية"), 1.5, 23, 0),
                  line(QStringLiteral("DAT-03"), QStringLiteral("تمر سكري Dates"), 1, 5.75, 0.5)};
    for (const ReceiptCartLine &line : cart.lines) {
        cart.netTotal += line.lineNet;
        cart.totalTaxes += line.lineTaxValue;
    }
    // The lines give 20 + 30 + 5 = 55 net and 3.6 + 5.4 + 0.9 = 9.9 tax, so total is 64.9 and the
    // 10% discount leaves a grandTotal of 58.41.
    cart.total = round2(cart.netTotal + cart.totalTaxes);
    cart.grandTotal = cart.total - kCartDiscountPercent / 100 * cart.total;
    return cart;
}

inline POSTransaction sale(const ReceiptCart &cart)
{
    POSTransaction sale;
    sale.posTransactionId = QStringLiteral("OFF-20261213-0007");
    sale.serverTransactionId = QStringLiteral("SINV-2026-00042");
    sale.transactionType = QStringLiteral("Sales");
    sale.shiftId = QStringLiteral("SHIFT-12");
    sale.userId = QStringLiteral("cashier");
    sale.deviceId = QStringLiteral(" macId");
    // A fixed UTC instant turned into local time, so its hour depends on the zone of the machine.
    sale.timestamp = QDateTime(QDate(2026, 12, 13), QTime(14, 8, 30, 250), QTimeZone::utc()).toLocalTime();
    sale.currency = LocalizedObject(QStringLiteral("SAR"), QStringLiteral("SAR"));
    sale.grandTotal = cart.grandTotal;
    sale.grandTotalDiscountPercentage = kCartDiscountPercent;
    sale.grandTotalDiscountValue = cart.total - cart.grandTotal;
    // 100 in cash against 58.41 leaves a change of 41.59.
    sale.changeAmount = 100 - cart.grandTotal;
    sale.customer = LocalizedObject(QStringLiteral("CUST-9"), QStringLiteral("محمد <Ali> & Sons"));
    sale.payments = {POSPayment{LocalizedObject(QStringLiteral("Cash"), QStringLiteral("Cash")), 100},
                     POSPayment{LocalizedObject(QStringLiteral("Card"), QStringLiteral("Card")), 0}};
    for (const ReceiptCartLine &line : cart.lines) {
        POSTransactionItem item;
        item.id = line.id;
        item.title = line.title;
        item.quantity = line.enteredQuantity;
        item.priceListRate = line.enteredRate;
        item.discountValue = line.enteredDiscountValue;
        // Counts from 0, since the size is read before the item is appended.
        item.lineNumber = int(sale.items.size());
        sale.items.append(item);
    }
    return sale;
}

inline POSCustomerPtr customer()
{
    auto customer = std::make_shared<POSCustomer>(QStringLiteral("CUST-9"), QStringLiteral("محمد <Ali> & Sons"), 0, 500);
    customer->phone = QStringLiteral("+966501234567");
    return customer;
}

inline QString readText(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives a null QString, which compares equal to empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace ReceiptFixture
