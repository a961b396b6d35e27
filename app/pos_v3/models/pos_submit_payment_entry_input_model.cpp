/*
 * Writes the request that submits a payment entry to JSON and reads it back from the same keys.
 * The entry carries its allocations to sales invoices as a nested list, and
 * POSAllocatedAmountInputModel handles each element of it.
 */
#include "pos_v3/models/pos_submit_payment_entry_input_model.h"

JsonWriter POSAllocatedAmountInputModel::toJson() const
{
    // These two keys begin with a capital, unlike those of the enclosing entry, and JSON keys are
    // case-sensitive, so both directions must keep this spelling.
    return JsonWriter().text(QStringLiteral("SalesInvoiceId"), salesInvoiceId).number(QStringLiteral("AllocatedAmount"), allocatedAmount);
}

JsonWriter POSSubmitPaymentEntryInputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("posProfileId"), posProfileId)
        .text(QStringLiteral("modeOfPayment"), modeOfPayment)
        .text(QStringLiteral("customerId"), customerId)
        .text(QStringLiteral("mode"), paymentModeString(mode))
        .number(QStringLiteral("totalAmount"), totalAmount)
        .text(QStringLiteral("referenceNumber"), referenceNumber)
        .text(QStringLiteral("referenceDate"), referenceDate)
        .text(QStringLiteral("projectId"), projectId)
        .text(QStringLiteral("costCenterId"), costCenterId)
        .text(QStringLiteral("openShiftId"), openShiftId)
        .list(QStringLiteral("salesInvoices"), salesInvoices)
        .text(QStringLiteral("localId"), localId);
}

POSAllocatedAmountInputModel POSAllocatedAmountInputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("SalesInvoiceId")), json.number(QStringLiteral("AllocatedAmount"))};
}

POSSubmitPaymentEntryInputModel POSSubmitPaymentEntryInputModel::fromJson(const JsonReader &json)
{
    POSSubmitPaymentEntryInputModel input;
    input.posProfileId = json.text(QStringLiteral("posProfileId"));
    input.modeOfPayment = json.text(QStringLiteral("modeOfPayment"));
    input.customerId = json.text(QStringLiteral("customerId"));
    // Only the exact text "Pay" selects Pay; any other text is read as Receive.
    input.mode = json.text(QStringLiteral("mode")) == paymentModeString(POSPaymentMode::Pay) ? POSPaymentMode::Pay : POSPaymentMode::Receive;
    input.totalAmount = json.number(QStringLiteral("totalAmount"));
    // A missing reference number or date becomes an empty string, so after reading, the two cases
    // look the same.
    input.referenceNumber = json.optionalText(QStringLiteral("referenceNumber")).value_or(QString());
    input.referenceDate = json.optionalText(QStringLiteral("referenceDate")).value_or(QString());
    // Project and cost center keep the optional as it was read, so a missing id stays distinct
    // from an empty one.
    input.projectId = json.optionalText(QStringLiteral("projectId"));
    input.costCenterId = json.optionalText(QStringLiteral("costCenterId"));
    input.openShiftId = json.text(QStringLiteral("openShiftId"));
    input.salesInvoices = json.list(QStringLiteral("salesInvoices"), &POSAllocatedAmountInputModel::fromJson);
    // Read as optional, so an entry without a local id is still accepted.
    input.localId = json.optionalText(QStringLiteral("localId"));
    return input;
}
