#include "pos_v3/models/pos_submit_payment_entry_input_model.h"

JsonWriter POSAllocatedAmountInputModel::toJson() const
{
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
