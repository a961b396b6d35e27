#include "pos_v3/models/pos_payment_entry_master_data.h"

POSModeOfPaymentOutputModel POSModeOfPaymentOutputModel::fromJson(const JsonReader &json)
{
    // needsReference is only a placeholder false here; it gets its real value after the two
    // discarded reads.
    POSModeOfPaymentOutputModel mode{json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), false};
    (void)json.flag(QStringLiteral("allowInReturns"));
    (void)json.text(QStringLiteral("type"));
    mode.needsReference = json.flag(QStringLiteral("needsReference"));
    return mode;
}

POSPaymentEntryMasterDataOutputModel POSPaymentEntryMasterDataOutputModel::fromJson(const JsonReader &json)
{
    return {json.localized(QStringLiteral("currency")),
            json.list(QStringLiteral("modesOfPayment"), POSModeOfPaymentOutputModel::fromJson),
            json.localizedList(QStringLiteral("projects")), json.localizedList(QStringLiteral("costCenters"))};
}

POSPaymentEntryMasterData POSPaymentEntryMasterDataOutputModel::toDomainModel() const
{
    // The modes start empty because each needs converting, while the other members are copied as
    // they are.
    POSPaymentEntryMasterData data{currency, {}, projects, costCenters};
    for (const POSModeOfPaymentOutputModel &mode : modesOfPayment)
        data.modesOfPayment.append(mode.toDomainModel());
    return data;
}

POSSubmitPaymentEntryOutputModel POSSubmitPaymentEntryOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("paymentEntryId")), json.text(QStringLiteral("receipt"))};
}

JsonWriter POSSubmitPaymentEntryOutputModel::toJson() const
{
    // Uses the same keys as fromJson, so a written answer can be read back.
    return JsonWriter().text(QStringLiteral("paymentEntryId"), paymentEntryId).text(QStringLiteral("receipt"), receipt);
}
