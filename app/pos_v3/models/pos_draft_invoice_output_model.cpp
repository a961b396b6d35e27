/*
 * Reads the service's draft invoice from JSON, writes it back under the same keys, and turns the
 * amounts of a return positive. The invoice's reader and writer hand the nested lines and taxes to
 * those of their own types. The sign change is a separate step on a copy: reading alone leaves
 * every amount with the sign it arrived with.
 */
#include "pos_v3/models/pos_draft_invoice_output_model.h"

#include <cmath>

POSItemCartOutputModel POSItemCartOutputModel::fromJson(const JsonReader &json)
{
    // The values fill the struct by position, so their order must follow the field declarations.
    // Several neighbours are doubles, and two of them swapped would still compile and end up in
    // each other's field.
    return {json.text(QStringLiteral("id")),
            json.number(QStringLiteral("quantity")),
            json.number(QStringLiteral("priceListRate")),
            json.number(QStringLiteral("discountPercentage")),
            json.number(QStringLiteral("discountAmount")),
            json.flag(QStringLiteral("isOffer")),
            json.number(QStringLiteral("maxDiscountPercent")),
            json.text(QStringLiteral("unitOfMeasurement")),
            json.number(QStringLiteral("rate")),
            json.optionalText(QStringLiteral("serialNumber")),
            json.optionalText(QStringLiteral("batchNumber"))};
}

POSTaxOutputModel POSTaxOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("id")), json.number(QStringLiteral("amount"))};
}

POSDraftInvoiceOutputModel POSDraftInvoiceOutputModel::fromJson(const JsonReader &json)
{
    // Filled by position too, down to the two lists, which pass each element to the reader of its
    // type.
    return {json.text(QStringLiteral("invoiceId")),
            json.number(QStringLiteral("maxGrandTotalDiscountAmount")),
            json.number(QStringLiteral("maxGrandTotalDiscountPercent")),
            json.number(QStringLiteral("netTotal")),
            json.number(QStringLiteral("additionalDiscountPercent")),
            json.number(QStringLiteral("discountAmount")),
            json.text(QStringLiteral("additionalDiscountType")),
            json.number(QStringLiteral("totalQuantity")),
            json.number(QStringLiteral("itemsTotal")),
            json.number(QStringLiteral("grandTotal")),
            json.text(QStringLiteral("currency")),
            json.list(QStringLiteral("items"), POSItemCartOutputModel::fromJson),
            json.list(QStringLiteral("taxes"), POSTaxOutputModel::fromJson)};
}

JsonWriter POSItemCartOutputModel::toJson() const
{
    // The keys match those of the reader above, so a key renamed in one place has to be renamed in
    // the other.
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .number(QStringLiteral("quantity"), quantity)
        .number(QStringLiteral("priceListRate"), priceListRate)
        .number(QStringLiteral("discountPercentage"), discountPercentage)
        .number(QStringLiteral("discountAmount"), discountAmount)
        .flag(QStringLiteral("isOffer"), isOffer)
        .number(QStringLiteral("maxDiscountPercent"), maxDiscountPercent)
        .text(QStringLiteral("unitOfMeasurement"), unitOfMeasurement)
        .number(QStringLiteral("rate"), rate)
        .text(QStringLiteral("serialNumber"), serialNumber)
        .text(QStringLiteral("batchNumber"), batchNumber);
}

JsonWriter POSTaxOutputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).number(QStringLiteral("amount"), amount);
}

JsonWriter POSDraftInvoiceOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("invoiceId"), invoiceId)
        .number(QStringLiteral("maxGrandTotalDiscountAmount"), maxGrandTotalDiscountAmount)
        .number(QStringLiteral("maxGrandTotalDiscountPercent"), maxGrandTotalDiscountPercent)
        .number(QStringLiteral("netTotal"), netTotal)
        .number(QStringLiteral("additionalDiscountPercent"), additionalDiscountPercent)
        .number(QStringLiteral("discountAmount"), discountAmount)
        .text(QStringLiteral("additionalDiscountType"), additionalDiscountType)
        .number(QStringLiteral("totalQuantity"), totalQuantity)
        .number(QStringLiteral("itemsTotal"), itemsTotal)
        .number(QStringLiteral("grandTotal"), grandTotal)
        .text(QStringLiteral("currency"), currency)
        .list(QStringLiteral("items"), items)
        .list(QStringLiteral("taxes"), taxes);
}

POSDraftInvoiceOutputModel POSDraftInvoiceOutputModel::asReturn() const
{
    // Work goes on in a copy, so the draft as answered stays available to the caller.
    POSDraftInvoiceOutputModel positive = *this;
    for (POSItemCartOutputModel &line : positive.items) {
        // A discount keeps its own sign against the line's: a raised rate is a negative discount.
        const double sign = line.quantity < 0 ? -1 : 1;
        // Multiplied rather than made absolute: on a line with quantity -2, a discount of -10
        // becomes 10 and one of 10 becomes -10, where an absolute value would give 10 for both.
        line.discountAmount *= sign;
        line.discountPercentage *= sign;
        // Changed after the sign was taken from it. With the quantity now positive, a second pass
        // over the result would change nothing.
        line.quantity = std::abs(line.quantity);
        line.priceListRate = std::abs(line.priceListRate);
        line.rate = std::abs(line.rate);
    }
    for (POSTaxOutputModel &tax : positive.taxes)
        tax.amount = std::abs(tax.amount);
    // The pointers let one loop change the fields in place. The invoice totals just lose their
    // sign, unlike the line discounts, and the two maximum discount fields are left as answered.
    for (double *amount : {&positive.netTotal, &positive.additionalDiscountPercent, &positive.discountAmount, &positive.totalQuantity,
                           &positive.itemsTotal, &positive.grandTotal})
        *amount = std::abs(*amount);
    return positive;
}
