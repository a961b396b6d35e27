/*
 * Reads an invoice reply from JSON, writes it back under the same keys, and turns it into a
 * POSInvoice whose lines can be returned. The invoice conversion pairs each reply item with the
 * caller's local item of the same id, and the item conversion lays the invoice's prices, taxes and
 * quantities over a copy of that local item. The local item supplies what the reply lacks, such as
 * the add-ons. A single reply item without a local match makes the whole conversion fail.
 */
#include "pos_v3/models/invoice_details_output_model.h"

InvoiceItemTaxOut InvoiceItemTaxOut::fromJson(const JsonReader &json)
{
    // The initialisers follow the field order of the struct; id and title are both text, so
    // swapping them would still compile.
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.number(QStringLiteral("taxPercent")),
            json.flag(QStringLiteral("taxIncluded"))};
}

InvoiceItemOut InvoiceItemOut::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("id")),
            json.text(QStringLiteral("title")),
            json.number(QStringLiteral("quantity")),
            json.number(QStringLiteral("rate")),
            json.number(QStringLiteral("priceListRate")),
            json.list(QStringLiteral("taxes"), InvoiceItemTaxOut::fromJson),
            json.text(QStringLiteral("uom")),
            json.optionalText(QStringLiteral("batchNumber")),
            json.optionalText(QStringLiteral("serialNumber")),
            json.optionalNumber(QStringLiteral("returnableQuantity"))};
}

InvoiceCustomerOut InvoiceCustomerOut::fromJson(const JsonReader &json)
{
    return {json.optionalText(QStringLiteral("id")),
            json.text(QStringLiteral("title")),
            json.optionalText(QStringLiteral("email")),
            json.optionalText(QStringLiteral("nationalId")),
            json.optionalText(QStringLiteral("phone")),
            json.localized(QStringLiteral("territory")),
            json.localized(QStringLiteral("customerGroup")),
            json.localized(QStringLiteral("customerType")),
            json.optionalText(QStringLiteral("profilePictureUrl")),
            json.number(QStringLiteral("totalUnpaid")),
            json.optionalText(QStringLiteral("notes")),
            json.number(QStringLiteral("creditLimit"))};
}

POSCustomerPtr InvoiceCustomerOut::toDomainModel() const
{
    // Goes through CustomerOut so that invoice customers are converted by the same code as
    // downloaded ones. The empty braces stand where this reply has nothing to give.
    const CustomerOut pageCustomer{id, title, totalUnpaid, creditLimit, customerGroup, customerType, territory, {}, {}, {},
                                   profilePictureUrl, email, nationalId, phone, notes};
    POSCustomerPtr customer = pageCustomer.toDomainModel();
    // The invoice reply carries no lists of phones, emails or addresses, so these are left unset
    // instead of looking like lists known to be empty.
    customer->mobileNumbers.reset();
    customer->emails.reset();
    customer->addresses.reset();
    return customer;
}

InvoiceDetailsOutputModel InvoiceDetailsOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("invoiceId")),
            json.number(QStringLiteral("grandTotal")),
            json.number(QStringLiteral("additionalDiscountPercent")),
            json.number(QStringLiteral("outstandingAmount")),
            json.localized(QStringLiteral("currency")),
            InvoiceCustomerOut::fromJson(json.object(QStringLiteral("customer"))),
            json.list(QStringLiteral("items"), InvoiceItemOut::fromJson)};
}

JsonWriter InvoiceItemTaxOut::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .number(QStringLiteral("taxPercent"), taxPercent)
        .flag(QStringLiteral("taxIncluded"), taxIncluded);
}

JsonWriter InvoiceItemOut::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .number(QStringLiteral("quantity"), quantity)
        .number(QStringLiteral("rate"), rate)
        .number(QStringLiteral("priceListRate"), priceListRate)
        .list(QStringLiteral("taxes"), taxes)
        .text(QStringLiteral("uom"), uom)
        .text(QStringLiteral("batchNumber"), batchNumber)
        .text(QStringLiteral("serialNumber"), serialNumber)
        .number(QStringLiteral("returnableQuantity"), returnableQuantity);
}

JsonWriter InvoiceCustomerOut::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .text(QStringLiteral("email"), email)
        .text(QStringLiteral("nationalId"), nationalId)
        .text(QStringLiteral("phone"), phone)
        .localized(QStringLiteral("territory"), territory)
        .localized(QStringLiteral("customerGroup"), customerGroup)
        .localized(QStringLiteral("customerType"), customerType)
        .text(QStringLiteral("profilePictureUrl"), profilePictureUrl)
        .number(QStringLiteral("totalUnpaid"), totalUnpaid)
        .text(QStringLiteral("notes"), notes)
        .number(QStringLiteral("creditLimit"), creditLimit);
}

JsonWriter InvoiceDetailsOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("invoiceId"), invoiceId)
        .number(QStringLiteral("grandTotal"), grandTotal)
        .number(QStringLiteral("additionalDiscountPercent"), additionalDiscountPercent)
        .number(QStringLiteral("outstandingAmount"), outstandingAmount)
        .localized(QStringLiteral("currency"), currency)
        .object(QStringLiteral("customer"), customer.toJson())
        .list(QStringLiteral("items"), items);
}

namespace {

QList<CartLineTax> lineTaxesOf(const POSItem &item, const QList<SalesTax> &salesTaxes)
{
    // Gives one entry per sales tax, in the order of salesTaxes, with the item's own rate where it
    // lists one.
    QList<CartLineTax> taxes;
    for (const SalesTax &tax : salesTaxes)
        taxes << CartLineTax::fromSalesTax(tax, item.taxes);
    return taxes;
}

} // namespace

CartLinePtr InvoiceItemOut::toDomainModel(const LocalizedObject &currency, const POSItem &item, int index,
                                          const QList<SalesTax> &salesTaxes) const
{
    // Works on a copy, since localItems belongs to the caller and several invoice rows may refer
    // to the same item.
    POSItem source = item;
    source.id = id;
    source.title = title;
    // Must be set before fromItem(): the CartLine constructor takes its price rate from here, and
    // no later step in this method sets it, whereas the entered rate is overwritten below.
    source.priceListRate = priceListRate;
    // Otherwise fromItem() would make add-on lines at quantity 0 from these, in addition to the
    // ones appended at the end.
    source.addons.clear();
    // The per-transaction limit of the local item is not carried to the invoice's line.
    source.maxAllowedQtyPerTransaction.reset();
    source.drugInfo.reset();
    CartLine::Options options;
    options.batchCode = batchNumber;
    options.serialNumber = serialNumber;
    // Returned at the taxes the invoice charged, not at today's.
    QList<CartLineTax> charged;
    for (const InvoiceItemTaxOut &tax : taxes)
        charged << CartLineTax{tax.title, tax.taxPercent, tax.taxIncluded};
    CartLinePtr line = CartLine::fromItem(charged, currency, source, index, options);
    // The options hold no maxReturnQuantity, so the line was built with quantity 1 and gets its
    // real one here.
    line->setEnteredQuantity(returnable());
    // With 5 sold and 3 still returnable, 2 came back before, and the line's net and taxes are
    // those of units 3 to 5. Lowering the entered quantity later keeps this start: returning 1
    // then covers unit 3 alone.
    line->returnedBefore = quantity - returnable();
    line->setEnteredRate(rate);
    line->setSelectedUOM(uom);
    line->setEnteredDiscountValue(discountPerUnit());
    // Add-ons come from the untouched local item, as source has lost its own. They take their
    // taxes from salesTaxes, not from the invoice, and with default options start at quantity 1;
    // all share the parent's line number.
    for (const POSItem &addon : item.addons)
        line->addonLines << CartLine::fromItem(lineTaxesOf(item, salesTaxes), currency, addon, index);
    return line;
}

POSInvoice InvoiceDetailsOutputModel::toDomainModel(const QList<POSItem> &localItems, const QList<SalesTax> &salesTaxes) const
{
    // The empty braces are the invoice's items, filled by the loop below; a reply without items
    // gives an invoice without lines.
    POSInvoice invoice{invoiceId, additionalDiscountPercent, outstandingAmount, customer.toDomainModel(), {}, grandTotal};
    for (qsizetype index = 0; index < items.size(); ++index) {
        const InvoiceItemOut &replyItem = items[index];
        // The first local item with the id is used. Two rows of the same item, say from different
        // batches, each get a line of their own.
        const auto local = std::find_if(localItems.cbegin(), localItems.cend(),
                                        [&](const POSItem &item) { return item.id == replyItem.id; });
        if (local == localItems.cend())
            throw std::runtime_error(("Item" + replyItem.id + " not found").toStdString());
        // Line numbers are the zero-based positions in the reply, so the lines keep the invoice's
        // order.
        invoice.items << replyItem.toDomainModel(currency, *local, int(index), salesTaxes);
    }
    return invoice;
}
