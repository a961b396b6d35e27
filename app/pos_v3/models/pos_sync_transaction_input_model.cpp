/*
 * Turns a queued sale from the store into the body the sync request sends for it.
 * fromDomainModel() copies the sale and throws when an id the request needs is absent, so toJson()
 * then writes a model whose required ids are present. Optional fields stay optional up to
 * toJson(), which leaves out the sale's own when they have no value.
 */
#include "pos_v3/models/pos_sync_transaction_input_model.h"

#include "pos_v3/database/pos_timestamp.h"

#include <stdexcept>

namespace {

// Tests for presence only, so an empty string passes. Without a local id the message reads "A
// queued sale needs a local id".
QString required(const std::optional<QString> &value, const char *what)
{
    if (!value)
        throw std::invalid_argument(std::string("A queued sale needs ") + what);
    return *value;
}

} // namespace

// Serial and batch numbers are handed to the writer even when absent, unlike the optional fields
// of the sale below, which are tested first.
JsonWriter POSSyncItemInputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .integer(QStringLiteral("lineNumber"), lineNumber)
        .number(QStringLiteral("quantity"), quantity)
        .number(QStringLiteral("rate"), rate)
        .number(QStringLiteral("totalAppliedDiscountValue"), totalAppliedDiscountValue)
        .text(QStringLiteral("serialNumber"), serialNumber)
        .text(QStringLiteral("batchNumber"), batchNumber);
}

POSSyncTransactionInputModel POSSyncTransactionInputModel::fromDomainModel(const POSTransaction &transaction)
{
    POSSyncTransactionInputModel model;
    model.isReturn = transaction.isReturn();
    model.localId = required(transaction.posTransactionId, "a local id");
    model.openShiftId = transaction.shiftId;
    model.userId = transaction.userId;
    model.deviceId = transaction.deviceId;
    model.returnedInvoiceId = transaction.returnedInvoiceId;
    model.timestamp = POSTimestamp::toUtcText(transaction.timestamp);
    model.changeAmount = transaction.changeAmount;
    model.currency = required(transaction.currency.id, "a currency id");
    model.customerId = required(transaction.customer.id, "a customer id");
    for (const POSPayment &payment : transaction.payments)
        model.payments.append({required(payment.paymentMethod.id, "a payment method id"), payment.paidAmount});
    for (qsizetype position = 0; position < transaction.items.size(); ++position) {
        // A stored 2 is sent as 3. A stored 0 falls back on the position in the list, so the first
        // line becomes 1 and a 0 in the fourth place becomes 4.
        const POSTransactionItem &line = transaction.items.at(position);
        // Stored numbers are 0-based cart positions; the service counts from 1.
        const qint64 lineNumber = line.lineNumber > 0 ? line.lineNumber + 1 : position + 1;
        // The values are matched to the struct's fields by order, and several are doubles, so a
        // swap would compile unnoticed. The discount goes out beside the rate and is not taken off
        // it.
        model.items.append({required(line.id, "an item code on every line"), lineNumber, line.quantity, line.priceListRate,
                            line.discountValue, line.serialNumber, line.batchNumber});
    }
    model.grandTotalDiscountPercentage = transaction.grandTotalDiscountPercentage;
    model.grandTotalDiscountValue = transaction.grandTotalDiscountValue;
    model.bypassGrandTotalDiscountValidations = transaction.bypassGrandTotalDiscountValidations;
    model.notes = transaction.notes;
    model.needsReview = transaction.needsReview;
    return model;
}

JsonWriter POSSyncTransactionInputModel::toJson() const
{
    JsonWriter json;
    json.flag(QStringLiteral("isReturn"), isReturn)
        .text(QStringLiteral("localId"), localId)
        .text(QStringLiteral("openShiftId"), openShiftId)
        .text(QStringLiteral("userId"), userId)
        .text(QStringLiteral("deviceId"), deviceId);
    if (returnedInvoiceId)
        json.text(QStringLiteral("returnedInvoiceId"), *returnedInvoiceId);
    json.text(QStringLiteral("timestamp"), timestamp)
        .number(QStringLiteral("changeAmount"), changeAmount)
        .text(QStringLiteral("currency"), currency)
        .text(QStringLiteral("customerId"), customerId)
        .list(QStringLiteral("payments"), payments)
        .list(QStringLiteral("items"), items)
        .number(QStringLiteral("grandTotalDiscountPercentage"), grandTotalDiscountPercentage)
        .number(QStringLiteral("grandTotalDiscountValue"), grandTotalDiscountValue);
    // The test is for presence, not truth: a stored false is written as false, and only an absent
    // value drops the key.
    if (bypassGrandTotalDiscountValidations)
        json.flag(QStringLiteral("bypassGrandTotalDiscountValidations"), *bypassGrandTotalDiscountValidations);
    if (notes)
        json.text(QStringLiteral("notes"), *notes);
    if (needsReview)
        json.flag(QStringLiteral("needsReview"), *needsReview);
    return json;
}
