/*
 * Builds the JSON of a cart to be validated or submitted. The outer model writes the header
 * fields, its lines and its payments, and both requests share this one shape, told apart by
 * isSubmit.
 */
#include "pos_v3/models/validate_transaction_input_model.h"

JsonWriter POSItemCartInputModel::toJson() const
{
    // The line number goes through integer() because it is a 64-bit integer, which a double cannot
    // hold exactly above 2^53.
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .number(QStringLiteral("quantity"), quantity)
        .integer(QStringLiteral("lineNumber"), lineNumber)
        .number(QStringLiteral("rate"), rate)
        .number(QStringLiteral("totalAppliedDiscountValue"), totalAppliedDiscountValue)
        .text(QStringLiteral("serialNumber"), serialNumber)
        .text(QStringLiteral("batchNumber"), batchNumber)
        .text(QStringLiteral("uom"), uom);
}

JsonWriter ValidateTransactionPaymentInputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("paymentMethod"), paymentMethod).number(QStringLiteral("paidAmount"), paidAmount);
}

JsonWriter ValidateTransactionInputModel::toJson() const
{
    // returnedInvoiceId is passed on only when isReturn is set: a sale whose field still holds an
    // id hands the writer an empty optional, so the id cannot contradict the flag.
    return JsonWriter()
        .text(QStringLiteral("localId"), localId)
        .text(QStringLiteral("invoiceId"), invoiceId)
        .text(QStringLiteral("openShiftId"), openShiftId)
        .text(QStringLiteral("deviceId"), deviceId)
        .text(QStringLiteral("timestamp"), timestamp)
        .number(QStringLiteral("changeAmount"), changeAmount)
        .text(QStringLiteral("currency"), currency)
        .text(QStringLiteral("customerId"), customerId)
        .flag(QStringLiteral("bypassGrandTotalDiscountValidations"), bypassGrandTotalDiscountValidations)
        .number(QStringLiteral("grandTotalDiscountPercentage"), grandTotalDiscountPercentage)
        .number(QStringLiteral("grandTotalDiscountValue"), grandTotalDiscountValue)
        .text(QStringLiteral("returnedInvoiceId"), isReturn ? returnedInvoiceId : std::nullopt)
        .flag(QStringLiteral("isReturn"), isReturn)
        .list(QStringLiteral("items"), items)
        .list(QStringLiteral("payments"), payments)
        .flag(QStringLiteral("isSubmit"), isSubmit);
}
