#pragma once

#include "localized_object.h"
#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"

#include <QList>
#include <QString>

// A mode of payment of the payment-entry screen.
class POSModeOfPayment : public LocalizedObject
{
public:
    POSModeOfPayment(std::optional<QString> id, std::optional<QString> title, bool needsReference)
        : LocalizedObject(std::move(id), std::move(title)), needsReference(needsReference)
    {
    }

    // The screen asks for a reference number and date.
    bool needsReference = false;
};

struct POSPaymentEntryMasterData
{
    LocalizedObject currency;
    QList<POSModeOfPayment> modesOfPayment;
    QList<LocalizedObject> projects;
    QList<LocalizedObject> costCenters;
};

// "allowInReturns" and "type" must be there and are not kept.
struct POSModeOfPaymentOutputModel
{
    QString id;
    QString title;
    bool needsReference = false;

    [[nodiscard]] static POSModeOfPaymentOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] POSModeOfPayment toDomainModel() const { return {id, title, needsReference}; }
};

struct POSPaymentEntryMasterDataOutputModel
{
    LocalizedObject currency;
    QList<POSModeOfPaymentOutputModel> modesOfPayment;
    QList<LocalizedObject> projects;
    QList<LocalizedObject> costCenters;

    [[nodiscard]] static POSPaymentEntryMasterDataOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] POSPaymentEntryMasterData toDomainModel() const;
};

// The receipt the service made for a submitted entry, an HTML text.
struct POSPaymentEntryReceipt
{
    QString receipt;
};

struct POSSubmitPaymentEntryOutputModel
{
    QString paymentEntryId;
    QString receipt;

    [[nodiscard]] static POSSubmitPaymentEntryOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] POSPaymentEntryReceipt toDomainModel() const { return {receipt}; }
};
