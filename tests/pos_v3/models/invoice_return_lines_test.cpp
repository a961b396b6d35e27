#include "pos_v3/models/invoice_details_output_model.h"

#include <gtest/gtest.h>

namespace {

// Title, list rate 999, unit Box and VAT 5 all clash with the reply line, so a value taken from
// the wrong side fails the test.
POSItem localItem(const QString &code)
{
    POSItem item(code, code + QStringLiteral(" local"));
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.priceListRate = 999;
    item.quantity = 12;
    item.isBatchRequired = true;
    item.defaultUOM = QStringLiteral("Box");
    item.maxAllowedQtyPerTransaction = 3;
    item.taxes = {ItemTax{QStringLiteral("VAT"), 5, code}};
    item.addons = {POSItem(QStringLiteral("BAG"), QStringLiteral("Bag"))};
    return item;
}

InvoiceItemOut replyLine(const QString &code, std::optional<QString> batch, QList<InvoiceItemTaxOut> taxes = {})
{
    // The values are positional: quantity 2, charged rate 90 and list price 100 come after the
    // code and title.
    return {code, code + QStringLiteral(" sold"), 2, 90, 100, std::move(taxes), QStringLiteral("Strip"), std::move(batch), std::nullopt, std::nullopt};
}

} // namespace

TEST(InvoiceReturnLines, EachInvoiceLineBecomesAnUnconfirmedReturnLineOfItsLocalItem)
{
    InvoiceDetailsOutputModel reply;
    reply.invoiceId = QStringLiteral("INV-1");
    // Not the sum of the lines, which are 2 x 90 each: the total must be taken over from the
    // reply, not computed again.
    reply.grandTotal = 1234;
    reply.additionalDiscountPercent = 5;
    reply.outstandingAmount = 40;
    reply.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
    reply.customer.title = QStringLiteral("Ali");
    // Two lines share one code but differ in batch and tax, so they must stay separate lines
    // although a single local item serves both.
    reply.items = {replyLine(QStringLiteral("PARA"), QStringLiteral("B-1"), {InvoiceItemTaxOut{QStringLiteral("VAT"), QStringLiteral("VAT"), 14, true}}),
                   replyLine(QStringLiteral("PARA"), std::nullopt)};
    const QList<SalesTax> taxes{SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT"), 14, false),
                                SalesTax(QStringLiteral("CITY"), QStringLiteral("City"), 3, true)};

    const POSInvoice invoice = reply.toDomainModel({localItem(QStringLiteral("PARA"))}, taxes);
    EXPECT_EQ(invoice.invoiceId, QStringLiteral("INV-1"));
    EXPECT_EQ(invoice.additionalDiscountPercent, 5);
    EXPECT_EQ(invoice.outstandingAmount, 40);
    EXPECT_EQ(invoice.grandTotal, 1234);
    EXPECT_EQ(invoice.customer->title, QStringLiteral("Ali"));
    ASSERT_EQ(invoice.items.size(), 2);

    const CartLine &first = *invoice.items[0];
    EXPECT_EQ(first.title, QStringLiteral("PARA sold"));
    EXPECT_EQ(first.enteredQuantity(), 2);
    EXPECT_EQ(first.enteredRate(), 90);
    EXPECT_EQ(first.priceListRate, 100);
    EXPECT_EQ(first.priceRate(), 100);
    // What the line was sold below its list price, per unit.
    EXPECT_EQ(first.enteredDiscountValue(), 10);
    EXPECT_EQ(first.selectedUOM(), QStringLiteral("Strip"));
    EXPECT_EQ(first.batchNumber, QStringLiteral("B-1"));
    // The local item's own quantity, not the 2 units sold, which are in enteredQuantity().
    EXPECT_EQ(first.quantity, 12);
    EXPECT_TRUE(first.isBatchRequired);
    // The local limit of 3 per transaction is dropped from a return line.
    EXPECT_FALSE(first.maxAllowedQtyPerTransaction);
    EXPECT_TRUE(first.isUnconfirmed);
    EXPECT_TRUE(first.uoms.isEmpty());
    EXPECT_EQ(first.lineNumber, 0);
    // The taxes the invoice charged, not today's: neither the item's own VAT rate nor the city tax.
    ASSERT_EQ(first.lineTaxes.size(), 1);
    EXPECT_EQ(first.lineTaxes[0].percent, 14);
    EXPECT_TRUE(first.lineTaxes[0].isIncluded);
    EXPECT_TRUE(invoice.items[1]->lineTaxes.isEmpty()) << "a line the invoice did not tax";
    ASSERT_EQ(first.addonLines.size(), 1);
    EXPECT_EQ(first.addonLines[0]->enteredQuantity(), 1);
    EXPECT_EQ(first.addonLines[0]->lineNumber, 0);

    EXPECT_EQ(invoice.items[1]->lineNumber, 1);
    EXPECT_FALSE(invoice.items[1]->batchNumber);
    // An add-on line takes the number of the line it belongs to, here 1 for the second line.
    EXPECT_EQ(invoice.items[1]->addonLines[0]->lineNumber, 1);

    // A sold item that is not among the local items stops the whole conversion; no partial invoice
    // is returned.
    try {
        (void)reply.toDomainModel({localItem(QStringLiteral("OTHER"))}, taxes);
        FAIL() << "no error";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "ItemPARA not found");
    }
}
